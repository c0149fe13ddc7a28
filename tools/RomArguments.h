// What zorvPlay and zorvDump both take on their command line: one ROM, and `--program NAME|NUMBER`
// to pick a program in it. Options may come before or after the ROM.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zorv::tools {

// Takes arguments[i] when it is the ROM (no option), or --program with its value (`i` then moves
// onto the value), into `romPath` or `program`; returns false for any other option, which is the
// tool's to take or refuse. Sets `error` when what it took is at fault: a second ROM, or --program
// without a value or with an empty one.
bool takeRomArgument(const std::vector<std::string>& arguments, std::size_t& i, std::string& romPath,
                     std::string& program, std::string& error);

// The error for an option no tool knows.
std::string unknownOptionError(const std::string& option);

// The error for a command line that named no ROM (`romPath` empty); empty when it did.
std::string missingRomError(const std::string& romPath);

}  // namespace zorv::tools
