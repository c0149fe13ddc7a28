/*
 * Gathers the entries of the programs in memory and lays them out as one block of bytes for the
 * image. addEntry keeps totalSize in step with the entry list, so whoever pads the area after
 * write can rely on that sum. write fixes every name address before it builds a byte, because the
 * records come ahead of the names they point to.
 */
#include "rom/FileDatabase.h"

#include <cstring>

namespace zorv {
namespace {

void putWord(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value) {
    bytes[at] = static_cast<std::uint8_t>((value >> 8) & 0xFF);
    bytes[at + 1] = static_cast<std::uint8_t>(value & 0xFF);
}

}  // namespace

void addEntry(FileDatabase& database, const char* name, std::uint16_t entryAddress, std::uint8_t bank) {
    std::string kept(name, strnlen(name, MAX_NAME_LENGTH));
    // "a.bf" adds 4 + 1 + 5 = 10, so as the first entry it takes totalSize from 2 to 12.
    database.totalSize += static_cast<std::uint32_t>(kept.size() + 1 + DATABASE_RECORD_SIZE);
    database.entries.push_back(FileDatabaseEntry{.name = std::move(kept), .entryAddress = entryAddress, .bank = bank});
}

void write(FileDatabase& database, std::FILE* out) {
    std::uint32_t count = static_cast<std::uint32_t>(database.entries.size());
    // With two entries the first name goes to 0x3000 + 2 + 2 * 5 = 0x300C.
    std::uint32_t address = recordAddress(count);
    for (FileDatabaseEntry& entry : database.entries) {
        entry.nameAddress = static_cast<std::uint16_t>(address);
        address += static_cast<std::uint32_t>(entry.name.size() + 1);
    }

    std::vector<std::uint8_t> bytes(recordAddress(count) - DATABASE_BASE, 0);
    bytes.reserve(database.totalSize);
    putWord(bytes, 0, count - 1);  // the header
    for (std::uint32_t k = 0; k < count; ++k) {
        const FileDatabaseEntry& entry = database.entries[k];
        std::size_t record = recordAddress(k) - DATABASE_BASE;
        putWord(bytes, record + RECORD_ENTRY_OFFSET, entry.entryAddress);
        putWord(bytes, record + RECORD_NAME_OFFSET, entry.nameAddress);
        bytes[record + RECORD_BANK_OFFSET] = entry.bank;
    }
    for (const FileDatabaseEntry& entry : database.entries) {
        bytes.insert(bytes.end(), entry.name.begin(), entry.name.end());
        bytes.push_back(0);
    }
    std::fwrite(bytes.data(), 1, bytes.size(), out);
}

}  // namespace zorv
