// The command line of a Windows program: one string, which the child's C runtime splits back into
// its argv. Plain string work, so it builds and is tested on every platform.
#pragma once

#include <string>
#include <vector>

namespace zorv {

// `argument` as it must stand in a command line to reach the child's argv unchanged under the
// C runtime's rules (those of CommandLineToArgvW): as typed when it holds no space, tab, newline
// or quote and is not empty; otherwise in quotes, each quote in it escaped with a backslash, and
// backslashes doubled where, and only where, they come before a quote or the closing quote.
std::string quoteArgument(const std::string& argument);

// `program`, then each of `arguments`, quoted and separated by one space.
std::string windowsCommandLine(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace zorv
