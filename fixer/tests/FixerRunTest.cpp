// The executable end to end: streams, exit status, and the file on disk.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "CartridgeHeader.h"
#include "TestFiles.h"
#include "ToolRun.h"

namespace zorv::fixer {
namespace {

namespace fs = std::filesystem;

using FixerTranscript = test::ToolRun;
using test::writeFile;

std::string slurp(const fs::path& path) { return test::readText(path); }

class FixerRun : public ::testing::Test {
protected:
    // The tests name files as plain "a.gb", so the tool has to run inside the scratch directory;
    // its messages then hold no path that varies between machines.
    FixerTranscript runFixer(const std::vector<std::string>& arguments) {
        return test::runTool(directory, RGBFIX_PATH, arguments);
    }

    // The files the directory holds: no temporary may stay behind.
    std::vector<std::string> files() {
        std::vector<std::string> names;
        // Directory iteration has no guaranteed order, so the names are sorted to compare equal to
        // a literal list.
        for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename());
        std::sort(names.begin(), names.end());
        return names;
    }

    // GoogleTest builds a new fixture for each test, so no test sees another's files. The
    // reference below aliases this member's path and is valid only as long as the fixture.
    test::ScratchDir scratch;
    const fs::path& directory = scratch.path;
};

TEST_F(FixerRun, QuietRunFixesTheFileInPlaceAndPrintsNothing) {
    // 20000 bytes hold a whole header but fall short of 32768, so -p has 12768 bytes to add.
    writeFile(directory / "a.gb", std::string(20000, '\x01'));
    FixerTranscript result = runFixer({"-q", "-p", "-v", "-b11", "a.gb"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "");
    EXPECT_EQ(result.err, "");
    std::string bytes = slurp(directory / "a.gb");
    // ASSERT rather than EXPECT: a shorter file must end the test here, before the fixed header
    // addresses are indexed below.
    ASSERT_EQ(bytes.size(), 32768u);
    Image image(bytes.begin(), bytes.end());
    EXPECT_EQ(image[CARTRIDGE_TYPE_ADDRESS], 0x11);
    EXPECT_EQ(image[HEADER_CHECKSUM_ADDRESS], headerChecksum(image));
    // The global checksum is stored high byte first: 0x12 at 0x14E and 0x34 at 0x14F read as
    // 0x1234.
    EXPECT_EQ(image[0x14E] * 256 + image[0x14F], globalChecksum(image));
    EXPECT_EQ(files(), (std::vector<std::string>{"a.gb"}));
}

TEST_F(FixerRun, WithoutQuietOneLineSaysWhatWasDone) {
    // The type byte is already 0x00 here, so the line is expected even when -b sets the value the
    // file had.
    writeFile(directory / "a.gb", std::string(32768, '\0'));
    FixerTranscript result = runFixer({"-b00", "a.gb"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, "a.gb: cartridge type 0x00\n");
    EXPECT_EQ(result.err, "");
}

TEST_F(FixerRun, FailuresSayWhyOnStandardErrorAndLeaveTheFileAlone) {
    struct Case {
        std::vector<std::string> arguments;
        std::string contents;  // of a.gb before the run
        std::string err;
    };
    // The first three cases fail on their arguments, the last two on the file. 0x14F is 335, one
    // byte below the 336 needed, which pins the boundary.
    const Case cases[] = {
        {{"-q", "-z", "a.gb"}, std::string(1000, 'x'), "RGBFIX.EXE: unknown switch '-z'\n"},
        {{"-bXY", "a.gb"}, std::string(1000, 'x'), "RGBFIX.EXE: bad cartridge type 'XY' (two hexadecimal digits expected)\n"},
        {{"-q", "-p"}, std::string(1000, 'x'), "RGBFIX.EXE: no file given (usage: RGBFIX.EXE [-q] [-p] [-v] [-bHH] FILE)\n"},
        {{"-q", "-p", "-v", "a.gb"}, std::string(0x14F, 'x'),
         "RGBFIX.EXE: a.gb: file is 335 bytes, shorter than the 336-byte cartridge header\n"},
        {{"-q", "-v", "missing.gb"}, "", "RGBFIX.EXE: cannot open 'missing.gb': No such file or directory\n"},
    };
    for (const Case& c : cases) {
        // Written anew for each case, so every comparison starts from that case's own contents.
        writeFile(directory / "a.gb", c.contents);
        FixerTranscript result = runFixer(c.arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, c.err);
        EXPECT_EQ(slurp(directory / "a.gb"), c.contents);
        // For missing.gb this also shows that a failed open creates no file.
        EXPECT_EQ(files(), (std::vector<std::string>{"a.gb"}));
    }
}

}  // namespace
}  // namespace zorv::fixer
