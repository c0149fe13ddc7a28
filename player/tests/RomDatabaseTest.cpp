/*
 * Builds small ROM images in memory and checks that parseRomDatabase reads their directory or
 * names the first thing wrong with it, then checks how findProgram picks a program. The refusal
 * cases start from a good image and change one thing, apart from the empty one, so each reaches
 * its own check.
 */
#include <gtest/gtest.h>

#include "RomDatabase.h"

namespace zorv::player {
namespace {

using Bytes = std::vector<std::uint8_t>;

// A two-bank image with the ZORV title and a directory of `names`, entries at 0x4000 in bank 1.
Bytes imageWith(const std::vector<std::string>& names) {
    Bytes image(0x8000, 0);
    std::copy_n("ZORV", 4, image.begin() + 0x134);
    std::size_t count = names.size();
    // The count is stored less one, high byte first: three names give 0x00 0x02. `names` must not
    // be empty, as a count of 0 would be stored as 0xFFFF.
    image[0x3000] = static_cast<std::uint8_t>((count - 1) >> 8);
    image[0x3001] = static_cast<std::uint8_t>(count - 1);
    // The names follow the last record; with three programs they begin at 0x3002 + 15 = 0x3011.
    std::size_t name = 0x3002 + 5 * count;
    for (std::size_t k = 0; k < count; ++k) {
        std::size_t record = 0x3002 + 5 * k;
        // Entry addresses are 0x4000 + k, high byte first, so each program can be told by its own:
        // the second one has 0x4001.
        image[record] = 0x40;
        image[record + 1] = static_cast<std::uint8_t>(k);
        image[record + 2] = static_cast<std::uint8_t>(name >> 8);
        image[record + 3] = static_cast<std::uint8_t>(name);
        image[record + 4] = 1;
        std::copy(names[k].begin(), names[k].end(), image.begin() + name);
        // The extra byte stays zero from the image's fill and ends the name.
        name += names[k].size() + 1;
    }
    return image;
}

TEST(ParseRomDatabase, ReadsNamesEntriesAndBanksInOrder) {
    RomDatabase database = parseRomDatabase(imageWith({"hello.bf", "x", "examples/a/b/c.bf"}), "demo.gb");
    ASSERT_EQ(database.error, "");
    ASSERT_EQ(database.programs.size(), 3u);
    EXPECT_EQ(database.programs[0].name, "hello.bf");
    EXPECT_EQ(database.programs[2].name, "examples/a/b/c.bf");
    EXPECT_EQ(database.programs[1].entryAddress, 0x4001);
    EXPECT_EQ(database.programs[1].bank, 1);
}

TEST(ParseRomDatabase, RefusesWhatIsNotAZorvImage) {
    struct Case {
        std::string what;
        Bytes image;
        std::string errorEnd;
    };
    Bytes noTitle = imageWith({"a"});
    noTitle[0x134] = 'X';
    Bytes oneBank = imageWith({"a"});
    // The title at 0x134 survives the cut, so only the length can cause the refusal.
    oneBank.resize(0x4000);
    Bytes tooMany = imageWith({"a"});
    tooMany[0x3000] = 0x04;  // 1025 records of 5 bytes cannot fit in 4 KiB
    Bytes entryInBank0 = imageWith({"a"});
    // The high byte of the entry: 0x4000 becomes 0x2000, below the switchable bank area.
    entryInBank0[0x3002] = 0x20;
    Bytes missingBank = imageWith({"a"});
    // The bank byte of the only record; the image has banks 0 and 1, so bank 2 lies past its end.
    missingBank[0x3006] = 2;
    Bytes nameOutside = imageWith({"a"});
    // The high byte of the name's address: 0x3007 becomes 0x4007, past the directory's last byte
    // at 0x3FFF.
    nameOutside[0x3004] = 0x40;
    Bytes empty;
    Bytes endlessName = imageWith({"a"});
    // Twenty letters from 0x3007 put the first zero at 0x301B, beyond the 19 bytes in which a name
    // has to end.
    std::fill(endlessName.begin() + 0x3007, endlessName.begin() + 0x3007 + 20, 'n');
    const Case cases[] = {
        {"empty", empty, "(no ZORV title, or shorter than two banks)"},
        {"no title", noTitle, "(no ZORV title, or shorter than two banks)"},
        {"one bank", oneBank, "(no ZORV title, or shorter than two banks)"},
        {"too many", tooMany, "(its directory claims 1025 programs)"},
        {"entry in bank 0", entryInBank0, "(program 1: its entry lies outside the image's code banks)"},
        {"missing bank", missingBank, "(program 1: its entry lies outside the image's code banks)"},
        {"name outside", nameOutside, "(program 1: its name lies outside the directory)"},
        {"endless name", endlessName, "(program 1: its name has no end within 19 bytes)"},
    };
    for (const Case& c : cases) {
        RomDatabase database = parseRomDatabase(c.image, "x.gb");
        EXPECT_EQ(database.error, "'x.gb' is not a zorv image " + c.errorEnd) << c.what;
        // A refused image must leave no programs behind, even when the fault is in a record and
        // not in the header.
        EXPECT_TRUE(database.programs.empty()) << c.what;
    }
}

TEST(FindProgram, NameFirstThenNumber) {
    RomDatabase database;
    for (const char* name : {"hello.bf", "2", "echo.bf"}) database.programs.push_back({name, 0x4000, 1});
    struct Case {
        std::string selector;
        int number;
    };
    // clang-format off: one case a line reads better than one field a line
    const Case cases[] = {
        {"", 1},
        {"hello.bf", 1},
        {"echo.bf", 3},
        {"2", 2},
        {"3", 3},
        {"1", 1},
        {"4", 0},
        {"0", 0},
        {"-1", 0},
        {"hello", 0},
        {"02", 2},
        {"99999999999", 0},
        {"0000002", 2},
        {"000000000000000000000003", 3},
        {"0000", 0},
        {"+3", 0},
        {" 3", 0},
        {"3 ", 0},
        {"99999999999999999999999999999999", 0},
        {"4294967297", 0},
        {"18446744073709551618", 0},
    };
    // clang-format on
    for (const Case& c : cases) {
        // 4294967297 is 2^32 + 1 and 18446744073709551618 is 2^64 + 2: arithmetic that wrapped
        // would pick program 1 or 2, where 0, no program, is expected. Leading zeros are accepted
        // at any length tried here, but a sign or a space is not.
        EXPECT_EQ(findProgram(database, c.selector), c.number) << "'" << c.selector << "'";
    }
    EXPECT_EQ(findProgram(database, "2"), 2) << "the name \"2\" is program 2 either way";
    // Now "3" is both the first program's name and the third one's number.
    database.programs[0].name = "3";
    EXPECT_EQ(findProgram(database, "3"), 1) << "a name wins over a number";
}

}  // namespace
}  // namespace zorv::player
