// The program directory of a zorv image, read from the file before the emulator sees it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorv::player {

struct RomProgram {
    std::string name;
    std::uint16_t entryAddress = 0;
    std::uint8_t bank = 0;
};

struct RomDatabase {
    std::vector<RomProgram> programs;  // in database order: program k is number k + 1
    std::string error;                 // empty when the file is a readable zorv image
};

// Reads `path` and checks that it is a zorv image: at least two banks, the title "ZORV", and a
// directory at 0x3000 whose records and names lie where the runtime looks for them.
RomDatabase readRomDatabase(const std::string& path);

// The same check of an image already in memory; `displayName` names it in the error.
RomDatabase parseRomDatabase(const std::vector<std::uint8_t>& bytes, const std::string& displayName);

// The 1-based number of the program `selector` names: an exact name first, else a number counting
// from 1; an empty selector is the first program. 0 when there is no such program.
int findProgram(const RomDatabase& database, const std::string& selector);

}  // namespace zorv::player
