#include <gtest/gtest.h>

#include "CartridgeHeader.h"
#include "RomDatabase.h"
#include "TestFiles.h"
#include "codegen/CodeBanks.h"
#include "rom/FileDatabase.h"

namespace zorv::tools {
namespace {

using Bytes = std::vector<std::uint8_t>;
using fixer::TITLE_ADDRESS;

// A two-bank image with the ZORV title and the database the compiler's writer makes of `names`,
// the k-th entry at 0x4000 + k in bank 1.
Bytes imageWith(const std::vector<std::string>& names) {
    FileDatabase database;
    for (std::size_t k = 0; k < names.size(); ++k) {
        addEntry(database, names[k].c_str(), static_cast<std::uint16_t>(BANK_WINDOW + k), 1);
    }
    Bytes written = test::capture([&](std::FILE* out) { write(database, out); });
    Bytes image(2 * BANK_SIZE, 0);
    std::copy_n("ZORV", 4, image.begin() + TITLE_ADDRESS);
    std::copy(written.begin(), written.end(), image.begin() + DATABASE_BASE);
    return image;
}

void pokeWord(Bytes& image, std::size_t at, std::uint16_t value) {
    image[at] = static_cast<std::uint8_t>(value >> 8);
    image[at + 1] = static_cast<std::uint8_t>(value);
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
    const std::size_t first = recordAddress(0);
    Bytes noTitle = imageWith({"a"});
    noTitle[TITLE_ADDRESS] = 'X';
    Bytes oneBank = imageWith({"a"});
    oneBank.resize(BANK_SIZE);
    Bytes tooMany = imageWith({"a"});
    pokeWord(tooMany, DATABASE_BASE, 1024);  // 1025 records of 5 bytes cannot fit in 4 KiB
    Bytes entryInBank0 = imageWith({"a"});
    pokeWord(entryInBank0, first + RECORD_ENTRY_OFFSET, 0x2000);
    Bytes missingBank = imageWith({"a"});
    missingBank[first + RECORD_BANK_OFFSET] = 2;
    Bytes nameOutside = imageWith({"a"});
    pokeWord(nameOutside, first + RECORD_NAME_OFFSET, BANK_WINDOW);
    Bytes empty;
    Bytes endlessName = imageWith({"a"});
    std::fill_n(endlessName.begin() + recordAddress(1), MAX_NAME_LENGTH + 1, 'n');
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
        EXPECT_TRUE(database.programs.empty()) << c.what;
    }
}

TEST(FindProgram, NameFirstThenNumber) {
    RomDatabase database;
    for (const char* name : {"hello.bf", "2", "echo.bf"}) {
        database.programs.push_back({.name = name, .entryAddress = 0x4000, .bank = 1});
    }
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
        EXPECT_EQ(findProgram(database, c.selector), c.number) << "'" << c.selector << "'";
    }
    EXPECT_EQ(findProgram(database, "2"), 2) << "the name \"2\" is program 2 either way";
    database.programs[0].name = "3";
    EXPECT_EQ(findProgram(database, "3"), 1) << "a name wins over a number";
}

// Names come from the ROM and may hold any byte: none may reach the terminal as a control, nor
// split the one-line message.
TEST(NoProgramMessage, EscapesTheBytesOfNamesAndSelector) {
    RomDatabase database;
    for (const char* name : {"a.bf", "\x1B[2Jx\r\n", "\xFF\\b"}) {
        database.programs.push_back({.name = name, .entryAddress = 0x4000, .bank = 1});
    }
    EXPECT_EQ(noProgramMessage(database, "q\n"),
              "the ROM has no program 'q\\x0A' (it holds 1 'a.bf', 2 '\\x1B[2Jx\\x0D\\x0A', 3 '\\xFF\\\\b')");
}

}  // namespace
}  // namespace zorv::tools
