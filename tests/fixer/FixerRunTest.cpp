// The executable end to end: streams, exit status, and the file on disk.
#include "FixerRun.h"

#include "CartridgeHeader.h"

namespace zorv::fixer {
namespace {

using test::printed;
using test::writeFile;

TEST_F(FixerRun, QuietRunsFixTheFileAndPrintNothing) {
    struct Case {
        std::size_t size;
        std::vector<std::string> arguments;
        std::size_t fixedSize;
        std::uint8_t type;
    };
    const Case cases[] = {
        {20000, {"-q", "-p", "-v", "-b11", "a.gb"}, 32768, 0x11},
        {40000, {"-q", "-p", "-v", "-b00", "a.gb"}, 65536, 0x00},
        {32768, {"-q", "-v", "a.gb"}, 32768, 0x01},  // a ROM size already: -v needs no -p
    };
    for (const Case& c : cases) {
        writeFile(directory / "a.gb", std::string(c.size, '\x01'));
        FixerTranscript result = runFixer(c.arguments);
        EXPECT_EQ(result.status, 0);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "");
        expectFixedImage(slurp("a.gb"), c.fixedSize, c.type);
        EXPECT_EQ(files(), (std::vector<std::string>{"a.gb"}));
    }
}

// Bytes that a file opened in text mode would change: CR LF would be read as LF, 0x1A would end
// the read, and every LF written would gain a CR. The fixed image has them all where they were.
TEST_F(FixerRun, TheImageIsReadAndWrittenAsBytes) {
    std::string contents;
    while (contents.size() < 20000) contents += "\r\n\x1a\n";
    writeFile(directory / "a.gb", contents);
    FixerTranscript result = runFixer({"-q", "-p", "-v", "-b11", "a.gb"});
    EXPECT_EQ(result.status, 0) << result.err;
    std::string fixed = slurp("a.gb");
    ASSERT_EQ(fixed.size(), 32768u);
    expectFixedImage(fixed, 32768, 0x11);
    // Outside the header (0x104..0x14F) every byte is the one written, then the zero padding.
    EXPECT_TRUE(fixed.compare(0, 0x104, contents, 0, 0x104) == 0);
    EXPECT_TRUE(fixed.compare(0x150, contents.size() - 0x150, contents, 0x150) == 0);
    EXPECT_EQ(fixed.substr(contents.size()), std::string(32768 - contents.size(), '\0'));
}

TEST_F(FixerRun, WithoutQuietOneLineSaysWhatWasDone) {
    writeFile(directory / "a.gb", std::string(32768, '\0'));
    FixerTranscript result = runFixer({"-b00", "a.gb"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.out, printed("a.gb: cartridge type 0x00\n"));
    EXPECT_EQ(result.err, "");
}

TEST_F(FixerRun, FailuresSayWhyOnStandardErrorAndLeaveTheFileAlone) {
    struct Case {
        std::vector<std::string> arguments;
        std::string contents;  // of a.gb before the run
        std::string err;
    };
    const Case cases[] = {
        {{"-q", "-z", "a.gb"}, std::string(1000, 'x'), "RGBFIX.EXE: unknown switch '-z'\n"},
        {{"-bXY", "a.gb"}, std::string(1000, 'x'), "RGBFIX.EXE: bad cartridge type 'XY' (two hexadecimal digits expected)\n"},
        {{"-q", "-p"}, std::string(1000, 'x'), "RGBFIX.EXE: no file given (usage: RGBFIX.EXE [-q] [-p] [-v] [-bHH] FILE)\n"},
        {{"-q", "-p", "-v", "a.gb"}, std::string(0x14F, 'x'),
         "RGBFIX.EXE: a.gb: file is 335 bytes, shorter than the 336-byte cartridge header\n"},
        {{"-q", "-v", "-b11", "a.gb"}, std::string(40000, 'x'),
         "RGBFIX.EXE: a.gb: file is 40000 bytes, not a ROM size (32768 << n bytes, n = 0..8); -v needs -p to pad it\n"},
        {{"-q", "-p", "-v", "a.gb"}, std::string(MAX_ROM_SIZE + 1, 'x'),
         "RGBFIX.EXE: a.gb: file is bigger than the largest ROM (8388608 bytes)\n"},
        {{"-q", "-v", "missing.gb"}, "", "RGBFIX.EXE: cannot open 'missing.gb': No such file or directory\n"},
    };
    for (const Case& c : cases) {
        writeFile(directory / "a.gb", c.contents);
        FixerTranscript result = runFixer(c.arguments);
        EXPECT_EQ(result.status, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, printed(c.err));
        EXPECT_EQ(slurp("a.gb"), c.contents);
        EXPECT_EQ(files(), (std::vector<std::string>{"a.gb"}));
    }
}

// Only the start of a file over the largest ROM size is read; the type byte is still set in place
// and the rest of the file stays as it was.
TEST_F(FixerRun, TheCartridgeTypeAloneIsSetEvenInAFileTooBigForAnyRom) {
    const std::size_t size = 3 * MAX_ROM_SIZE;
    std::string contents(size, '\0');
    contents[size - 1] = '\x7E';
    writeFile(directory / "big.gb", contents);
    FixerTranscript result = runFixer({"-q", "-b11", "big.gb"});
    EXPECT_EQ(result.status, 0);
    EXPECT_EQ(result.err, "");
    contents[CARTRIDGE_TYPE_ADDRESS] = '\x11';
    EXPECT_TRUE(slurp("big.gb") == contents);
}

}  // namespace
}  // namespace zorv::fixer
