// The database of the programs read back from an image's bytes: the inverse of write, with the
// checks that make every entry safe to follow (its code in the image, its name in the database).
// The refusals' texts say "directory", as zorvPlay and zorvDump have always printed them.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "rom/FileDatabase.h"

namespace zorv {

enum class DatabaseFault : std::uint8_t {
    None,
    NoDatabase,           // the image ends before the database's area does
    TooManyEntries,       // the header claims more records than the area holds
    EntryOutsideCode,     // an entry address outside the bank window, or in bank 0 or past the image
    NameOutsideDatabase,  // a name address outside the database's area
    NameWithoutEnd,       // no terminating zero within MAX_NAME_LENGTH + 1 bytes of the area
};

struct DatabaseReading {
    // Every entry, in order, each with the nameAddress it was found by; totalSize counts them as
    // write would. Empty when there is a fault.
    FileDatabase database;
    DatabaseFault fault = DatabaseFault::None;
    std::uint32_t claimedEntries = 0;  // the header's count, once it is read
    std::uint32_t faultyEntry = 0;     // 0-based: which entry the fault is in
};

// Reads the database at DATABASE_BASE of `image`.
DatabaseReading readFileDatabase(std::span<const std::uint8_t> image);

// What is wrong, for a message: "its directory claims 1025 programs", "program 2: its name lies
// outside the directory" (programs counted from 1). Empty when nothing is.
std::string describeFault(const DatabaseReading& reading);

// The database of a zorv image as zorvPlay and zorvDump take it from a ROM file's bytes.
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

}  // namespace zorv
