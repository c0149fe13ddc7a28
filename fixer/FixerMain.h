// The fixer's whole run as a function: what RGBFIX.EXE does with its command line. The executable's
// main calls it, and so does a build that has no child processes (the web module), in-process.
#pragma once

#include <string>
#include <vector>

namespace zorv::fixer {

// `arguments` excludes the program name. Prints nothing on success with -q, otherwise one line on
// standard output; a failure prints one message "RGBFIX.EXE: ..." on standard error. Returns the
// exit status: 0 fixed, 1 refused or failed. Keeps no state between calls.
int fixerMain(const std::vector<std::string>& arguments);

}  // namespace zorv::fixer
