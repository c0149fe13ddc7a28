#include "platform/Wildcards.h"

// Read by the MinGW C runtime's start-up: -1 has it expand every argument that holds "*" or "?"
// (and was not in quotes) into the names that match, as Windows lists them, before main. Only the
// program that links this file gets the expansion; the tests do not.
int _dowildcard = -1;

namespace zorv {

std::vector<std::string> expandWildcards(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

}  // namespace zorv
