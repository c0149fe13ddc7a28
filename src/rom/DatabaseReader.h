// The database of the programs read back from an image's bytes: the inverse of write, with the
// checks that make every entry safe to follow (its code in the image, its name in the database).
// The refusals' texts say "directory", as zorvPlay and zorvDump have always printed them.
#pragma once

#include <cstdint>
#include <span>
#include <string>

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

}  // namespace zorv
