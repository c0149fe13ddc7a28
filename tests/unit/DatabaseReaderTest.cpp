/*
 * Checks that readFileDatabase takes back what the database writer put into an image and refuses
 * damaged ones. addEntry fills a database, write serialises it, and the bytes land at
 * DATABASE_BASE in a zeroed image. The round-trip tests then compare entry by entry, while the
 * edge test changes a few bytes of a good image and compares the fault with the expected one.
 */
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "codegen/CodeBanks.h"
#include "rom/DatabaseReader.h"

namespace zorv {
namespace {

using test::Bytes;

// An image of `banks` banks whose database the writer wrote.
Bytes imageWith(FileDatabase& database, std::size_t banks) {
    // The zero fill matters later: edge cases rely on the bytes after the last name being zero. At
    // least one bank is needed, since the copy below does not check that it fits.
    Bytes image(banks * BANK_SIZE, 0);
    Bytes written = test::capture([&](std::FILE* out) { write(database, out); });
    std::copy(written.begin(), written.end(), image.begin() + DATABASE_BASE);
    return image;
}

// Stores high byte first, the order the database uses. Addresses in bank 0 equal image offsets, so
// a record or name address can be passed as it stands.
void pokeWord(Bytes& image, std::size_t at, std::uint16_t value) {
    image[at] = static_cast<std::uint8_t>(value >> 8);
    image[at + 1] = static_cast<std::uint8_t>(value);
}

// The size is asserted first because the loop indexes both lists by the written count. A failed
// ASSERT leaves only this helper, not the test that called it.
void expectSameEntries(const FileDatabase& read, const FileDatabase& written) {
    ASSERT_EQ(read.entries.size(), written.entries.size());
    for (std::size_t k = 0; k < written.entries.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(read.entries[k].name, written.entries[k].name);
        EXPECT_EQ(read.entries[k].entryAddress, written.entries[k].entryAddress);
        EXPECT_EQ(read.entries[k].nameAddress, written.entries[k].nameAddress);
        EXPECT_EQ(read.entries[k].bank, written.entries[k].bank);
    }
    EXPECT_EQ(read.totalSize, written.totalSize);
}

TEST(ReadFileDatabase, ReadsBackWhatTheWriterWrote) {
    FileDatabase written;
    addEntry(written, "a.b", 0x4000, 1);
    addEntry(written, "hello", 0x4123, 2);
    addEntry(written, "programs/longname.bf", 0x7FFE, 2);  // cut to 19 bytes
    Bytes image = imageWith(written, 3);
    DatabaseReading reading = readFileDatabase(image);
    ASSERT_EQ(reading.fault, DatabaseFault::None) << describeFault(reading);
    EXPECT_EQ(describeFault(reading), "");
    expectSameEntries(reading.database, written);
}

// The database's last name ends on the area's last byte.
TEST(ReadFileDatabase, ADatabaseThatFillsItsWholeArea) {
    FileDatabase written;
    for (int i = 0; i < 163; ++i) addEntry(written, "nineteen-characters", 0x4000, 1);
    // 163 entries take 2 + 163 * (5 + 19 + 1) = 4077 bytes; this one adds 5 + 13 + 1 = 19, which
    // makes exactly 4096.
    addEntry(written, "thirteen-char", 0x4000, 1);
    ASSERT_EQ(written.totalSize, DATABASE_SIZE);
    DatabaseReading reading = readFileDatabase(imageWith(written, 2));
    ASSERT_EQ(reading.fault, DatabaseFault::None) << describeFault(reading);
    expectSameEntries(reading.database, written);
}

// The edges of each check: one side is read, the other refused (the player's tests hold the
// messages).
TEST(ReadFileDatabase, ChecksAtTheirEdges) {
    FileDatabase two;
    addEntry(two, "first", 0x4000, 1);
    addEntry(two, "second", 0x4010, 2);
    const Bytes good = imageWith(two, 3);
    const std::size_t second = recordAddress(1);
    struct Case {
        std::string what;
        Bytes image;
        DatabaseFault fault;
    };
    std::vector<Case> cases;
    auto add = [&](std::string what, DatabaseFault fault, auto change) {
        // Each case starts from a fresh copy of the good image, so changes do not add up.
        Bytes image = good;
        change(image);
        cases.push_back({std::move(what), std::move(image), fault});
    };
    add("unchanged", DatabaseFault::None, [](Bytes&) {});
    // One byte short of a full bank 0, so the area up to 0x3FFF is not all there.
    add("bank 0 only", DatabaseFault::NoDatabase, [](Bytes& image) { image.resize(BANK_SIZE - 1); });
    // The stored count is one less than the number of entries: 818 means 819, whose records need 2
    // + 819 * 5 = 4097 bytes with the count.
    add("819 do not", DatabaseFault::TooManyEntries, [](Bytes& image) { pokeWord(image, DATABASE_BASE, 818); });
    add("entry at 0x7FFF", DatabaseFault::None,
        [&](Bytes& image) { pokeWord(image, second + RECORD_ENTRY_OFFSET, 0x7FFF); });
    add("entry at 0x8000", DatabaseFault::EntryOutsideCode,
        [&](Bytes& image) { pokeWord(image, second + RECORD_ENTRY_OFFSET, 0x8000); });
    add("entry at 0x3FFF", DatabaseFault::EntryOutsideCode,
        [&](Bytes& image) { pokeWord(image, second + RECORD_ENTRY_OFFSET, 0x3FFF); });
    add("bank 0", DatabaseFault::EntryOutsideCode, [&](Bytes& image) { image[second + RECORD_BANK_OFFSET] = 0; });
    add("bank past the image", DatabaseFault::EntryOutsideCode,
        [&](Bytes& image) { image[second + RECORD_BANK_OFFSET] = 3; });
    // The second entry is byte 0x10 of bank 2: a cut image must still hold that byte.
    add("last bank cut after the entry", DatabaseFault::None, [](Bytes& image) { image.resize(2 * BANK_SIZE + 0x11); });
    add("last bank cut at the entry", DatabaseFault::EntryOutsideCode,
        [](Bytes& image) { image.resize(2 * BANK_SIZE + 0x10); });
    add("name below the database", DatabaseFault::NameOutsideDatabase,
        [&](Bytes& image) { pokeWord(image, second + RECORD_NAME_OFFSET, DATABASE_BASE - 1); });
    // The last byte is zero from the fill, so this reads as an empty name that still ends inside
    // the area.
    add("name on the area's last byte", DatabaseFault::None,
        [&](Bytes& image) { pokeWord(image, second + RECORD_NAME_OFFSET, DATABASE_BASE + DATABASE_SIZE - 1); });
    add("name past the database", DatabaseFault::NameOutsideDatabase,
        [&](Bytes& image) { pokeWord(image, second + RECORD_NAME_OFFSET, DATABASE_BASE + DATABASE_SIZE); });
    // The byte after the area, at 0x4000, is zero, so a search that ran on past the area would
    // wrongly find an end.
    add("name running out of the area", DatabaseFault::NameWithoutEnd, [&](Bytes& image) {
        pokeWord(image, second + RECORD_NAME_OFFSET, DATABASE_BASE + DATABASE_SIZE - 1);
        image[DATABASE_BASE + DATABASE_SIZE - 1] = 'x';
    });
    add("name of 20 bytes", DatabaseFault::NameWithoutEnd, [&](Bytes& image) {
        std::uint16_t name = two.entries[1].nameAddress;
        // Overwrites the terminator of "second" too; the zero after the 20 bytes comes from the
        // fill. It is the last name, so no other is touched.
        std::fill_n(image.begin() + name, MAX_NAME_LENGTH + 1, 'n');
    });
    for (const Case& c : cases) {
        DatabaseReading reading = readFileDatabase(c.image);
        EXPECT_EQ(reading.fault, c.fault) << c.what << ": " << describeFault(reading);
        if (c.fault == DatabaseFault::None) {
            EXPECT_EQ(reading.database.entries.size(), 2u) << c.what;
        } else {
            // A refused image gives back no entries, not even the sound first one.
            EXPECT_TRUE(reading.database.entries.empty()) << c.what;
        }
    }
    Bytes fits = good;
    pokeWord(fits, DATABASE_BASE, 817);  // 818 records end at 0x3FFC: past the count check
    EXPECT_NE(readFileDatabase(fits).fault, DatabaseFault::TooManyEntries);

    // The fault names the entry it is in.
    Bytes badBank = good;
    badBank[second + RECORD_BANK_OFFSET] = 3;
    DatabaseReading reading = readFileDatabase(badBank);
    // faultyEntry counts from 0, the message from 1.
    EXPECT_EQ(reading.faultyEntry, 1u);
    EXPECT_EQ(describeFault(reading), "program 2: its entry lies outside the image's code banks");
    EXPECT_EQ(describeFault(readFileDatabase(Bytes(BANK_SIZE - 1, 0))), "it ends before its directory does");
}

}  // namespace
}  // namespace zorv
