// The database of a zorv image as zorvPlay and zorvDump take it from a ROM file's bytes, and the
// program a command line names in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "rom/FileDatabase.h"

namespace zorv::tools {

struct RomDatabase {
    std::vector<FileDatabaseEntry> programs;  // in database order: program k is number k + 1
    std::string error;                        // empty when the bytes are a zorv image
};

// Checks that `bytes` are a zorv image: at least two banks, the title "ZORV", and a database at
// 0x3000 whose records and names lie where the runtime looks for them (readFileDatabase); then
// takes the programs from it. `displayName` names the image in the error.
RomDatabase parseRomDatabase(const std::vector<std::uint8_t>& bytes, const std::string& displayName);

// The 1-based number of the program `selector` names: an exact name first, else a number counting
// from 1 in decimal digits (leading zeros allowed); an empty selector is the first program. 0 when
// there is no such program, a number of any size included.
int findProgram(const RomDatabase& database, const std::string& selector);

// The refusal of a selector that names no program: "the ROM has no program 'x' (it holds 1 'a.bf',
// 2 'b.bf')", one line whatever bytes the names and the selector hold (see printable).
std::string noProgramMessage(const RomDatabase& database, const std::string& selector);

}  // namespace zorv::tools
