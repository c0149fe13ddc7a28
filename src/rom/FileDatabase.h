// The directory of the programs in the image, at 0x3000 in bank 0.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zorv {

constexpr std::uint16_t DATABASE_BASE = 0x3000;
constexpr std::uint32_t DATABASE_SIZE = 4096;
constexpr std::size_t MAX_NAME_LENGTH = 19;

struct FileDatabaseEntry {
    std::string name;                // at most MAX_NAME_LENGTH bytes
    std::uint16_t entryAddress = 0;  // window address of the program's first instruction
    std::uint16_t nameAddress = 0;   // set by write
    std::uint8_t bank = 0;
};

struct FileDatabase {
    // Bytes that write produces: the 2-byte header, then 5 bytes of record and the name with its
    // terminating zero for each entry.
    std::uint32_t totalSize = 2;
    std::vector<FileDatabaseEntry> entries;
};

// Appends an entry named by the first MAX_NAME_LENGTH bytes of `name`.
void addEntry(FileDatabase& database, const char* name, std::uint16_t entryAddress, std::uint8_t bank);

// Assigns every nameAddress, then writes totalSize bytes: the entry count minus one, the records
// and the names. 16-bit values go high byte first.
void write(FileDatabase& database, std::FILE* out);

}  // namespace zorv
