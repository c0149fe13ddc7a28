// zorvDump's whole listing of small ROMs against golden files. On a mismatch the actual listing
// stays in the build tree, to look at and, if the change is right, to become the new golden file.
#include <gtest/gtest.h>

#include <filesystem>

#include "DumpRoms.h"

namespace zorv::dump {
namespace {

namespace fs = std::filesystem;

struct GoldenCase {
    std::string golden;  // the file in dump/tests/golden, without ".txt"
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

}  // namespace
}  // namespace zorv::dump
