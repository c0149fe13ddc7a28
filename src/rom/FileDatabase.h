// The database of the programs in the image, at 0x3000 in bank 0.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace zorv {

constexpr std::uint16_t DATABASE_BASE = 0x3000;
constexpr std::uint32_t DATABASE_SIZE = 4096;
constexpr std::size_t MAX_NAME_LENGTH = 19;

// The layout that the runtime reads (its assembler include is generated from these constants): a
// header holding the entry count minus one, then one record per entry, then the names. 16-bit
// values go high byte first.
constexpr std::uint16_t DATABASE_HEADER_SIZE = 2;
constexpr std::uint16_t DATABASE_RECORD_SIZE = 5;
// Where each field lies within a record.
constexpr std::uint16_t RECORD_ENTRY_OFFSET = 0;  // entryAddress, 2 bytes
constexpr std::uint16_t RECORD_NAME_OFFSET = 2;   // nameAddress, 2 bytes
constexpr std::uint16_t RECORD_BANK_OFFSET = 4;   // bank, 1 byte

constexpr bool fieldsApart(int first, int firstSize, int second, int secondSize) {
    return first + firstSize <= second || second + secondSize <= first;
}
static_assert(RECORD_ENTRY_OFFSET + 2 <= DATABASE_RECORD_SIZE && RECORD_NAME_OFFSET + 2 <= DATABASE_RECORD_SIZE &&
                  RECORD_BANK_OFFSET + 1 <= DATABASE_RECORD_SIZE,
              "a record field reaches past the record");
static_assert(fieldsApart(RECORD_ENTRY_OFFSET, 2, RECORD_NAME_OFFSET, 2) &&
                  fieldsApart(RECORD_ENTRY_OFFSET, 2, RECORD_BANK_OFFSET, 1) &&
                  fieldsApart(RECORD_NAME_OFFSET, 2, RECORD_BANK_OFFSET, 1),
              "two record fields overlap");

// The most entries a database holds: each takes a record and a name of at least one byte and its
// zero (584; the page refuses more, and the compiler's size check stops at the same count).
constexpr std::uint32_t MAX_ENTRIES = (DATABASE_SIZE - DATABASE_HEADER_SIZE) / (DATABASE_RECORD_SIZE + 2);

// Address in bank 0 of the record of entry `index` (0-based); for the entry count, the first name.
constexpr std::uint32_t recordAddress(std::uint32_t index) {
    return DATABASE_BASE + DATABASE_HEADER_SIZE + index * DATABASE_RECORD_SIZE;
}

struct FileDatabaseEntry {
    std::string name;                // at most MAX_NAME_LENGTH bytes
    std::uint16_t entryAddress = 0;  // window address of the program's first instruction
    std::uint16_t nameAddress = 0;   // set by write
    std::uint8_t bank = 0;
};

struct FileDatabase {
    // Bytes that write produces: the header, then a record and the name with its terminating zero
    // for each entry.
    std::uint32_t totalSize = DATABASE_HEADER_SIZE;
    std::vector<FileDatabaseEntry> entries;
};

// Appends an entry named by the first MAX_NAME_LENGTH bytes of `name`.
void addEntry(FileDatabase& database, const char* name, std::uint16_t entryAddress, std::uint8_t bank);

// Assigns every nameAddress, then writes totalSize bytes: the entry count minus one, the records
// and the names. 16-bit values go high byte first.
void write(FileDatabase& database, std::FILE* out);

}  // namespace zorv
