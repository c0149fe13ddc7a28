/*
 * Turns the directory inside a ROM image into a list of programs and finds one of them by name or
 * number. parseRomDatabase checks size and title, then has readFileDatabase walk the records
 * through readEntry; the first fault stops the walk, and describeFault words it for the error
 * text. A failed parse sets the error and leaves the program list empty. findProgram and
 * noProgramMessage work on the parsed list and count programs from 1, which leaves 0 to mean no
 * match.
 */
#include "rom/DatabaseReader.h"

#include <cstring>
#include <utility>

#include "CartridgeHeader.h"
#include "codegen/CodeBanks.h"
#include "rom/Printable.h"
#include "rom/ProgramWalk.h"

namespace zorv {
namespace {

constexpr std::size_t DATABASE_END = DATABASE_BASE + DATABASE_SIZE;

// Reads two bytes, high byte first: 0x01 then 0x50 gives 0x0150. The caller must know that both
// lie in the image.
std::uint16_t word(std::span<const std::uint8_t> image, std::size_t at) {
    return static_cast<std::uint16_t>(image[at] << 8 | image[at + 1]);
}

// Checks the record at `record` and appends its entry; returns the fault it has.
DatabaseFault readEntry(std::span<const std::uint8_t> image, std::size_t record, FileDatabase& database) {
    std::uint16_t entry = word(image, record + RECORD_ENTRY_OFFSET);
    std::uint16_t nameAddress = word(image, record + RECORD_NAME_OFFSET);
    std::uint8_t bank = image[record + RECORD_BANK_OFFSET];
    // The entry's own byte must be in the file: a cut image may hold only the start of its last bank.
    if (!holdsCode(image, bank, entry)) {
        return DatabaseFault::EntryOutsideCode;
    }
    if (nameAddress < DATABASE_BASE || nameAddress >= DATABASE_END) {
        return DatabaseFault::NameOutsideDatabase;
    }
    // The bound leaves room for the ending zero besides the name: with a limit of 8, offsets 0 to
    // 8 are looked at, so an 8-byte name still passes. A zero at the first offset gives an empty
    // name, which is no fault here.
    for (std::size_t at = nameAddress; at < DATABASE_END && at <= nameAddress + MAX_NAME_LENGTH; ++at) {
        if (image[at] == 0) {
            std::string name(image.begin() + nameAddress, image.begin() + static_cast<std::ptrdiff_t>(at));
            addEntry(database, name.c_str(), entry, bank);
            database.entries.back().nameAddress = nameAddress;
            return DatabaseFault::None;
        }
    }
    return DatabaseFault::NameWithoutEnd;
}

}  // namespace

DatabaseReading readFileDatabase(std::span<const std::uint8_t> image) {
    DatabaseReading reading;
    if (image.size() < DATABASE_END) {
        reading.fault = DatabaseFault::NoDatabase;
        return reading;
    }
    // The stored number is one less than the count: 0 claims one program, 0xFFFF claims 65536.
    reading.claimedEntries = word(image, DATABASE_BASE) + 1u;
    // The address just past the last record may equal DATABASE_END but not exceed it, which keeps
    // the record reads in readEntry inside the image.
    if (recordAddress(reading.claimedEntries) > DATABASE_END) {
        reading.fault = DatabaseFault::TooManyEntries;
        return reading;
    }
    for (std::uint32_t k = 0; k < reading.claimedEntries; ++k) {
        reading.fault = readEntry(image, recordAddress(k), reading.database);
        if (reading.fault != DatabaseFault::None) {
            reading.faultyEntry = k;
            // Entries read before the faulty one are dropped, so a reading with a fault never
            // hands out part of a directory.
            reading.database = FileDatabase{};
            return reading;
        }
    }
    return reading;
}

std::string describeFault(const DatabaseReading& reading) {
    std::string program = "program " + std::to_string(reading.faultyEntry + 1) + ": ";
    switch (reading.fault) {
        case DatabaseFault::None:
            return "";
        case DatabaseFault::NoDatabase:
            return "it ends before its directory does";
        case DatabaseFault::TooManyEntries:
            return "its directory claims " + std::to_string(reading.claimedEntries) + " programs";
        case DatabaseFault::EntryOutsideCode:
            return program + "its entry lies outside the image's code banks";
        case DatabaseFault::NameOutsideDatabase:
            return program + "its name lies outside the directory";
        case DatabaseFault::NameWithoutEnd:
            return program + "its name has no end within " + std::to_string(MAX_NAME_LENGTH) + " bytes";
    }
    return "";
}

RomDatabase parseRomDatabase(const std::vector<std::uint8_t>& bytes, const std::string& displayName) {
    RomDatabase database;
    std::string refusal = "'" + displayName + "' is not a zorv image (";
    if (bytes.size() < 2 * BANK_SIZE || std::memcmp(&bytes[fixer::TITLE_ADDRESS], "ZORV", 4) != 0) {
        database.error = refusal + "no ZORV title, or shorter than two banks)";
        return database;
    }
    DatabaseReading reading = readFileDatabase(bytes);
    if (reading.fault != DatabaseFault::None) {
        database.error = refusal + describeFault(reading) + ")";
        return database;
    }
    database.programs = std::move(reading.database.entries);
    return database;
}

int findProgram(const RomDatabase& database, const std::string& selector) {
    if (selector.empty()) {
        return database.programs.empty() ? 0 : 1;
    }
    // Names go before numbers: if the first program is called "2", the selector "2" gives 1. Of
    // equal names the first wins.
    for (std::size_t k = 0; k < database.programs.size(); ++k) {
        if (database.programs[k].name == selector) {
            return static_cast<int>(k + 1);
        }
    }
    if (selector.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    // Digit by digit, giving up as soon as the number passes the last program: no overflow.
    std::size_t number = 0;
    for (char digit : selector) {
        number = number * 10 + static_cast<std::size_t>(digit - '0');
        // With 12 programs, "130" stops at 13 and gives 0. "0" also ends as 0, no match, while
        // "007" finds program 7.
        if (number > database.programs.size()) {
            return 0;
        }
    }
    return static_cast<int>(number);
}

std::string noProgramMessage(const RomDatabase& database, const std::string& selector) {
    std::string list;
    for (std::size_t k = 0; k < database.programs.size(); ++k) {
        // Builds a list such as 1 'a', 2 'b', with the numbers findProgram accepts.
        list += (k ? ", " : "") + std::to_string(k + 1) + " '" + printable(database.programs[k].name) + "'";
    }
    return "the ROM has no program '" + printable(selector) + "' (it holds " + list + ")";
}

}  // namespace zorv
