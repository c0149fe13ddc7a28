// The start-up's expansion of wildcard arguments.
#pragma once

#include <string>
#include <vector>

namespace zorv {

// The arguments after the program name, each one that holds "*" or "?" replaced by the names it
// matches, in the order Windows lists them (names compared with their letters as capitals); an
// argument that matches nothing stays as typed. On Windows the C runtime has done this before
// main (WildcardsWindows.cpp); on POSIX glob does it here.
std::vector<std::string> expandWildcards(int argc, char** argv);

}  // namespace zorv
