#include "RomDatabase.h"

#include <cstring>
#include <utility>

#include "CartridgeHeader.h"
#include "Printable.h"
#include "codegen/CodeBanks.h"
#include "rom/DatabaseReader.h"

namespace zorv::tools {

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
        if (number > database.programs.size()) {
            return 0;
        }
    }
    return static_cast<int>(number);
}

std::string noProgramMessage(const RomDatabase& database, const std::string& selector) {
    std::string list;
    for (std::size_t k = 0; k < database.programs.size(); ++k) {
        list += (k ? ", " : "") + std::to_string(k + 1) + " '" + printable(database.programs[k].name) + "'";
    }
    return "the ROM has no program '" + printable(selector) + "' (it holds " + list + ")";
}

}  // namespace zorv::tools
