#include "RomDatabase.h"

#include <cerrno>
#include <cstring>
#include <fstream>
#include <iterator>

#include "codegen/CodeBanks.h"
#include "rom/FileDatabase.h"

namespace zorv::player {
namespace {

// The image layout is the compiler's; only the title is the runtime's own.
constexpr std::size_t TITLE_ADDRESS = 0x134;
constexpr std::size_t DATABASE_END = DATABASE_BASE + DATABASE_SIZE;
constexpr std::size_t RECORD_SIZE = 5;

std::uint16_t word(const std::vector<std::uint8_t>& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] << 8 | bytes[at + 1]);
}

std::string checkProgram(const std::vector<std::uint8_t>& bytes, std::size_t record, RomProgram& program) {
    std::uint16_t entry = word(bytes, record);
    std::uint16_t nameAddress = word(bytes, record + 2);
    program.bank = bytes[record + 4];
    program.entryAddress = entry;
    bool inWindow = entry >= BANK_WINDOW && entry < BANK_WINDOW + BANK_SIZE;
    // The entry's own byte must be in the file: a cut image may hold only the start of its last bank.
    std::size_t entryOffset = program.bank * std::size_t{BANK_SIZE} + (entry - BANK_WINDOW);
    if (!inWindow || program.bank == 0 || entryOffset >= bytes.size()) {
        return "its entry lies outside the image's code banks";
    }
    if (nameAddress < DATABASE_BASE || nameAddress >= DATABASE_END) {
        return "its name lies outside the directory";
    }
    for (std::size_t at = nameAddress; at < DATABASE_END && at <= nameAddress + MAX_NAME_LENGTH; ++at) {
        if (bytes[at] == 0) {
            program.name.assign(bytes.begin() + nameAddress, bytes.begin() + at);
            return "";
        }
    }
    return "its name has no end within " + std::to_string(MAX_NAME_LENGTH) + " bytes";
}

}  // namespace

RomDatabase readRomDatabase(const std::string& path) {
    RomDatabase database;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        database.error = "cannot open '" + path + "': " + std::strerror(errno);
        return database;
    }
    std::vector<std::uint8_t> bytes{std::istreambuf_iterator<char>(in), {}};
    if (in.bad()) {
        database.error = "cannot read '" + path + "'";
        return database;
    }
    return parseRomDatabase(bytes, path);
}

RomDatabase parseRomDatabase(const std::vector<std::uint8_t>& bytes, const std::string& displayName) {
    RomDatabase database;
    if (bytes.size() < 2 * BANK_SIZE || std::memcmp(&bytes[TITLE_ADDRESS], "ZORV", 4) != 0) {
        database.error = "'" + displayName + "' is not a zorv image (no ZORV title, or shorter than two banks)";
        return database;
    }
    std::size_t count = word(bytes, DATABASE_BASE) + 1u;
    if (DATABASE_BASE + 2 + count * RECORD_SIZE > DATABASE_END) {
        database.error = "'" + displayName + "' is not a zorv image (its directory claims " + std::to_string(count) +
                         " programs)";
        return database;
    }
    for (std::size_t k = 0; k < count; ++k) {
        RomProgram program;
        std::string problem = checkProgram(bytes, DATABASE_BASE + 2 + k * RECORD_SIZE, program);
        if (!problem.empty()) {
            database.error = "'" + displayName + "' is not a zorv image (program " + std::to_string(k + 1) + ": " +
                             problem + ")";
            database.programs.clear();
            return database;
        }
        database.programs.push_back(program);
    }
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
    if (selector.size() > 6 || selector.find_first_not_of("0123456789") != std::string::npos) {
        return 0;
    }
    int number = std::stoi(selector);
    return number >= 1 && number <= static_cast<int>(database.programs.size()) ? number : 0;
}

}  // namespace zorv::player
