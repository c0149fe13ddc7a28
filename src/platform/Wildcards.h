// The start-up's expansion of wildcard arguments.
#pragma once

#include <string>
#include <vector>

namespace zorv {

// The arguments after the program name, each one that still holds "*" or "?" replaced by the
// names it matches in sorted order; an argument that matches nothing stays as typed.
std::vector<std::string> expandWildcards(int argc, char** argv);

}  // namespace zorv
