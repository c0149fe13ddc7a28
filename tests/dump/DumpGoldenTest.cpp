// zorvDump's whole listing of small ROMs against golden files. On a mismatch the actual listing
// stays in the build tree, to look at and, if the change is right, to become the new golden file.
#include <gtest/gtest.h>

#include <filesystem>

#include "DumpRoms.h"
#include "rom/FileDatabase.h"

namespace zorv::dump {
namespace {

namespace fs = std::filesystem;

struct GoldenCase {
    std::string golden;  // the file in tests/dump/golden, without ".txt"
    std::vector<NamedSource> sources;
    std::vector<std::string> options;
};

// Names the case in test listings instead of dumping its bytes.
void PrintTo(const GoldenCase& c, std::ostream* out) {
    *out << c.golden;
}

class DumpGolden : public ::testing::TestWithParam<GoldenCase> {};

TEST_P(DumpGolden, ListingMatches) {
    const GoldenCase& c = GetParam();
    test::ScratchDir directory;
    ASSERT_NO_FATAL_FAILURE(buildStandInRom(directory.path, "test.gb", c.sources));
    std::vector<std::string> arguments{"test.gb"};
    arguments.insert(arguments.end(), c.options.begin(), c.options.end());
    ToolRun run = dump(directory.path, arguments);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    std::string golden = test::readText(std::string(ZORV_DUMP_GOLDEN_DIR) + "/" + c.golden + ".txt");
    EXPECT_EQ(run.out, golden);
    if (run.out != golden) {
        std::string actual = c.golden + ".actual.txt";
        test::writeFile(actual, run.out);
        ADD_FAILURE() << "the listing differs from the golden file; see " << fs::absolute(actual);
    }
}

INSTANTIATE_TEST_SUITE_P(Roms, DumpGolden,
                         ::testing::Values(GoldenCase{"small", SMALL, {}},
                                           GoldenCase{"crossing", CROSSING, {"--program", "cross.bf"}}),
                         [](const ::testing::TestParamInfo<GoldenCase>& info) { return info.param.golden; });

TEST(DumpProgram, ByNumberAsByName) {
    test::ScratchDir directory;
    ASSERT_NO_FATAL_FAILURE(buildStandInRom(directory.path, "test.gb", SMALL));
    ToolRun byName = dump(directory.path, {"--program", "echo.bf", "test.gb"});
    ToolRun byNumber = dump(directory.path, {"test.gb", "--program", "002"});
    EXPECT_EQ(byName.status, 0);
    EXPECT_EQ(byNumber.out, byName.out);
    EXPECT_NE(byName.out.find("program 2 'echo.bf' at 1:401F\n"), std::string::npos) << byName.out;
    EXPECT_EQ(byName.out.find("program 1 "), std::string::npos) << "only the program chosen";
}

// Entries that start where an earlier one starts name the same code: the whole listing shows it
// once, so that a ROM of hundreds of entries of one long program lists it once too.
TEST(DumpProgram, CodeSharedByEntriesIsListedOnce) {
    test::ScratchDir directory;
    ASSERT_NO_FATAL_FAILURE(buildStandInRom(directory.path, "test.gb", SMALL));
    ToolRun apart = dump(directory.path, {"test.gb"});
    test::Bytes rom = test::readFile(directory.file("test.gb"));
    // Programs 3 and 4 take the records' entries of programs 1 and 2.
    for (std::uint32_t k : {0u, 1u}) {
        std::copy_n(rom.begin() + recordAddress(k), RECORD_NAME_OFFSET, rom.begin() + recordAddress(k + 2));
        rom[recordAddress(k + 2) + RECORD_BANK_OFFSET] = rom[recordAddress(k) + RECORD_BANK_OFFSET];
    }
    test::writeFile(directory.file("shared.gb"), std::string(rom.begin(), rom.end()));

    ToolRun shared = dump(directory.path, {"shared.gb"});
    EXPECT_EQ(shared.status, 0) << shared.err;
    std::size_t third = apart.out.find("\nprogram 3 ");
    std::size_t sharedThird = shared.out.find("\nprogram 3 ");
    ASSERT_NE(third, std::string::npos);
    ASSERT_NE(sharedThird, std::string::npos);
    std::size_t listings = apart.out.find("\nprogram 1 ");
    std::size_t sharedListings = shared.out.find("\nprogram 1 ");
    EXPECT_EQ(shared.out.substr(sharedListings, sharedThird - sharedListings),
              apart.out.substr(listings, third - listings))
        << "programs 1 and 2 as before";
    EXPECT_EQ(shared.out.substr(sharedThird),
              "\nprogram 3 'runs.bf' at 1:4000: the same code as program 1\n"
              "\nprogram 4 'two\\x09words.bf' at 1:401F: the same code as program 2\n");

    // Asked for alone, a program is listed whole.
    ToolRun alone = dump(directory.path, {"shared.gb", "--program", "3"});
    ToolRun first = dump(directory.path, {"shared.gb", "--program", "1"});
    EXPECT_EQ(alone.status, 0) << alone.err;
    std::string firstListing = first.out.substr(first.out.find("\nprogram 1 'nested.bf' at 1:4000\n"));
    EXPECT_EQ(alone.out.substr(alone.out.find("\nprogram 3 ")),
              "\nprogram 3 'runs.bf' at 1:4000\n" + firstListing.substr(firstListing.find("\n", 1) + 1));
}

// An entry into the middle of a program, listed first, and one at that program's start: the second
// listing stops where it reaches code the first showed, so that no code is listed twice.
TEST(DumpProgram, AListingStopsAtCodeListedBefore) {
    test::ScratchDir directory;
    ASSERT_NO_FATAL_FAILURE(buildStandInRom(directory.path, "test.gb", SMALL));
    ToolRun apart = dump(directory.path, {"test.gb"});
    test::Bytes rom = test::readFile(directory.file("test.gb"));
    // Program 1 starts at its inner loop's first instruction (nested.bf: ++[>++[...), program 3 at
    // program 1's old start.
    std::copy_n(rom.begin() + recordAddress(0), RECORD_NAME_OFFSET, rom.begin() + recordAddress(2));
    rom[recordAddress(2) + RECORD_BANK_OFFSET] = rom[recordAddress(0) + RECORD_BANK_OFFSET];
    rom[recordAddress(0) + RECORD_ENTRY_OFFSET + 1] = 0x09;  // 1:4000 becomes 1:4009
    test::writeFile(directory.file("joined.gb"), std::string(rom.begin(), rom.end()));

    ToolRun joined = dump(directory.path, {"joined.gb"});
    EXPECT_EQ(joined.status, 0) << joined.err;
    std::size_t start = apart.out.find("program 1 'nested.bf' at 1:4000\n");
    std::size_t inner = apart.out.find("  1:4009 ", start);
    std::size_t end = apart.out.find("\n\n", start);
    ASSERT_NE(inner, std::string::npos);
    std::string outer = apart.out.substr(start, inner - start);
    std::string innerToEnd = apart.out.substr(inner, end + 1 - inner);
    EXPECT_NE(joined.out.find("\nprogram 1 'nested.bf' at 1:4009\n" + innerToEnd + "\n"), std::string::npos)
        << joined.out;
    std::string third = outer.substr(outer.find('\n') + 1);
    EXPECT_NE(joined.out.find("\nprogram 3 'runs.bf' at 1:4000\n" + third +
                              "  1:4009  the same code as program 1 from here on\n\n"),
              std::string::npos)
        << joined.out;
}

}  // namespace
}  // namespace zorv::dump
