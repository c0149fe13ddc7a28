#include "rom/FileDatabase.h"

#include <cstring>

namespace zorv {
namespace {

void putWord(std::vector<std::uint8_t>& bytes, std::uint32_t value) {
    bytes.push_back(static_cast<std::uint8_t>((value >> 8) & 0xFF));
    bytes.push_back(static_cast<std::uint8_t>(value & 0xFF));
}

}  // namespace

void addEntry(FileDatabase& database, const char* name, std::uint16_t entryAddress, std::uint8_t bank) {
    std::string kept(name, strnlen(name, MAX_NAME_LENGTH));
    database.totalSize += static_cast<std::uint32_t>(kept.size() + 6);
    database.entries.push_back(FileDatabaseEntry{.name = std::move(kept), .entryAddress = entryAddress, .bank = bank});
}

void write(FileDatabase& database, std::FILE* out) {
    std::uint32_t address = DATABASE_BASE + 2 + 5 * static_cast<std::uint32_t>(database.entries.size());
    for (FileDatabaseEntry& entry : database.entries) {
        entry.nameAddress = static_cast<std::uint16_t>(address);
        address += static_cast<std::uint32_t>(entry.name.size() + 1);
    }

    std::vector<std::uint8_t> bytes;
    bytes.reserve(database.totalSize);
    putWord(bytes, static_cast<std::uint32_t>(database.entries.size() - 1));
    for (const FileDatabaseEntry& entry : database.entries) {
        putWord(bytes, entry.entryAddress);
        putWord(bytes, entry.nameAddress);
        bytes.push_back(entry.bank);
    }
    for (const FileDatabaseEntry& entry : database.entries) {
        bytes.insert(bytes.end(), entry.name.begin(), entry.name.end());
        bytes.push_back(0);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), out);
}

}  // namespace zorv
