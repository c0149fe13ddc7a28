/*
 * Pins down the byte layout and size accounting of the file database. Entries go in through
 * addEntry, which keeps totalSize up to date, and write turns the whole into a two-byte count,
 * five-byte records and then zero-terminated names. Name addresses depend on how many records come
 * before the names, so the tests look at them after serialising.
 */
#include <gtest/gtest.h>

#include <string>

#include "TestFiles.h"
#include "rom/FileDatabase.h"

namespace zorv {
namespace {

using test::Bytes;
using test::bytesOf;

Bytes serialised(FileDatabase& database) {
    return test::capture([&](std::FILE* out) { write(database, out); });
}

TEST(FileDatabase, NewDatabaseIsEmptyWithTheHeaderCounted) {
    FileDatabase database;
    EXPECT_EQ(database.totalSize, 2u);
    EXPECT_TRUE(database.entries.empty());
}

TEST(FileDatabase, TwoEntriesWorkedExample) {
    FileDatabase database;
    addEntry(database, "a.b", 0x4000, 1);
    addEntry(database, "hello", 0x4123, 2);
    // 2 for the count, 5 + 4 for "a.b" and 5 + 6 for "hello", each name with its zero byte.
    EXPECT_EQ(database.totalSize, 22u);
    Bytes bytes = serialised(database);
    // The count is stored less one, so two entries give 0x0001. Names start at 0x3000 + 2 + 2 * 5
    // = 0x300C.
    EXPECT_EQ(bytes, bytesOf({0x00, 0x01, 0x40, 0x00, 0x30, 0x0C, 0x01, 0x41, 0x23, 0x30, 0x10, 0x02, 0x61, 0x2E,
                              0x62, 0x00, 0x68, 0x65, 0x6C, 0x6C, 0x6F, 0x00}));
    EXPECT_EQ(database.entries[0].nameAddress, 0x300C);
    EXPECT_EQ(database.entries[1].nameAddress, 0x3010);
}

TEST(FileDatabase, SingleEntryHeaderAndNameAddress) {
    FileDatabase database;
    addEntry(database, "a", 0x4000, 1);
    EXPECT_EQ(serialised(database), bytesOf({0x00, 0x00, 0x40, 0x00, 0x30, 0x07, 0x01, 0x61, 0x00}));
    EXPECT_EQ(database.entries[0].nameAddress, 0x3007);
}

TEST(FileDatabase, NamesAreCutToNineteenBytes) {
    FileDatabase database;
    addEntry(database, "programs/longname.bf", 0x4000, 1);   // 20 bytes
    addEntry(database, "programs/longname.b", 0x4001, 1);    // 19 bytes
    EXPECT_EQ(database.entries[0].name, "programs/longname.b");
    EXPECT_EQ(database.entries[1].name, "programs/longname.b");
    // Both names are now equal, yet each keeps its own record and text: 5 + 19 + 1 = 25 bytes.
    EXPECT_EQ(database.totalSize, 2u + 25u + 25u);
    EXPECT_EQ(serialised(database).size(), database.totalSize);
}

TEST(FileDatabase, SizeAccountingAroundTheLimit) {
    struct Case {
        int count;
        std::size_t nameLength;
        std::uint32_t total;
    };
    // Crossing 4096 is not refused here: 585 one-letter names give 2 + 585 * 7 = 4097, and write
    // still puts out that many bytes.
    const Case cases[] = {{584, 1, 4090}, {585, 1, 4097}, {163, 19, 4077}, {164, 19, 4102}};
    for (const Case& c : cases) {
        FileDatabase database;
        std::string name(c.nameLength, 'n');
        for (int i = 0; i < c.count; ++i) {
            addEntry(database, name.c_str(), 0x4000, 1);
        }
        EXPECT_EQ(database.totalSize, c.total) << c.count << " names of " << c.nameLength;
        EXPECT_EQ(serialised(database).size(), c.total);
    }
    FileDatabase exact;
    for (int i = 0; i < 163; ++i) addEntry(exact, "nineteen-characters", 0x4000, 1);
    addEntry(exact, "thirteen-char", 0x4000, 1);
    EXPECT_EQ(exact.totalSize, DATABASE_SIZE);
}

TEST(FileDatabase, HighEntryCountGoesHighByteFirst) {
    FileDatabase database;
    for (int i = 0; i < 300; ++i) addEntry(database, "x", static_cast<std::uint16_t>(0x4000 + i), 1);
    Bytes bytes = serialised(database);
    EXPECT_EQ(bytes[0], 0x01);  // 299 = 0x012B
    EXPECT_EQ(bytes[1], 0x2B);
    // The last record's entry address 0x412B, its name right before the end.
    std::size_t last = 2 + 5 * 299;
    EXPECT_EQ(bytes[last], 0x41);
    EXPECT_EQ(bytes[last + 1], 0x2B);
    std::uint16_t nameAddress = static_cast<std::uint16_t>(bytes[last + 2] << 8 | bytes[last + 3]);
    // Each name takes 2 bytes, "x" and its zero, so the last one starts 2 before the end.
    EXPECT_EQ(nameAddress, DATABASE_BASE + database.totalSize - 2);
}

}  // namespace
}  // namespace zorv
