// zorvPlay's own failures: exit status 2 for bad arguments, input or ROM, 3 for a program that does
// not end in time, 4 for output that cannot be written, 5 for a program that reads past its input;
// one message on standard error, nothing on standard output but what the program printed.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "ClosedPipe.h"
#include "PngFile.h"
#include "RomBuilds.h"

namespace zorv::emulator {
namespace {

struct FailureCase {
    std::vector<std::string> arguments;
    std::string input;
    int status;
    std::string firstErrorLine;
};

class PlayerFailures : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        directory = new ScratchDir;
        ToolRun build = buildRom(directory->path, "test.gb", {{"one.bf", "+."}, {"loop.bf", "+[]"}});
        ASSERT_EQ(build.status, 0) << build.out;
        // Echoes what it reads and reads on without end: an end of input leaves its cleared cell 0.
        ASSERT_EQ(buildRom(directory->path, "reads.gb", {{"reads.bf", "+[[-],[.[-]]+]"}}).status, 0);
        writeFile(directory->path / "text.gb", std::string(40000, 'x'));
        // A zorv image the emulator must refuse: its boot logo is gone.
        std::string noLogo = readText(directory->path / "test.gb");
        noLogo.replace(0x104, 48, std::string(48, '\0'));
        writeFile(directory->path / "nologo.gb", noLogo);
        std::filesystem::create_directory(directory->path / "roms");
    }
    static void TearDownTestSuite() {
        delete directory;
    }
    static ScratchDir* directory;
};

ScratchDir* PlayerFailures::directory = nullptr;

std::string firstLine(const std::string& text) {
    return text.substr(0, text.find('\n'));
}

TEST_F(PlayerFailures, StatusAndMessage) {
    // clang-format off: one case a line reads better than one field a line
    const FailureCase cases[] = {
        {{}, "", 2, "zorvPlay: no ROM given"},
        {{"test.gb", "--speed"}, "", 2, "zorvPlay: unknown option '--speed'"},
        {{"test.gb", "other.gb"}, "", 2, "zorvPlay: more than one ROM given ('test.gb', 'other.gb')"},
        {{"test.gb", "--max-frames"}, "", 2, "zorvPlay: --max-frames needs a value"},
        {{"test.gb", "--max-frames", "0"}, "", 2, "zorvPlay: --max-frames needs a positive whole number, not '0'"},
        {{"test.gb", "--max-frames", "12x"}, "", 2, "zorvPlay: --max-frames needs a positive whole number, not '12x'"},
        {{"test.gb", "--model", "gbc"}, "", 2, "zorvPlay: --model is dmg, cgb or agb, not 'gbc'"},
        {{"text.gb"}, "", 2, "zorvPlay: 'text.gb' is not a zorv image (no ZORV title, or shorter than two banks)"},
        {{"nologo.gb"}, "", 2, "zorvPlay: the emulator refuses 'nologo.gb' (no valid Game Boy header)"},
        // The ROM file's refusals are RomFileTest's table: one shows that they reach the run.
        {{"roms"}, "", 2, "zorvPlay: 'roms' is not a ROM file (it is a directory)"},
        {{"test.gb", "--program", "two.bf"},
         "",
         2,
         "zorvPlay: the ROM has no program 'two.bf' (it holds 1 'one.bf', 2 'loop.bf')"},
        {{"test.gb", "--program", "3"},
         "",
         2,
         "zorvPlay: the ROM has no program '3' (it holds 1 'one.bf', 2 'loop.bf')"},
        {{"test.gb", "--program", "0"},
         "",
         2,
         "zorvPlay: the ROM has no program '0' (it holds 1 'one.bf', 2 'loop.bf')"},
        {{"test.gb", "--program", "18446744073709551617"},
         "",
         2,
         "zorvPlay: the ROM has no program '18446744073709551617' (it holds 1 'one.bf', 2 'loop.bf')"},
        // Program 2 never ends (program 1 would end at once): leading zeros still name program 2.
        {{"test.gb", "--program", "0000002", "--max-frames", "90"},
         "",
         3,
         "zorvPlay: the program did not end within 90 frames (1.5 s of Game Boy time); --max-frames N gives it more"},
        {{"test.gb"},
         "ab\tc",
         2,
         "zorvPlay: input byte 3 (value 9) cannot be typed on the keyboard (only 32..126 and newline, at most 254 "
         "bytes a line)"},
        {{"test.gb"},
         "caf\xC3\xA9",
         2,
         "zorvPlay: input byte 4 (value 195) cannot be typed on the keyboard (only 32..126 and newline, at most 254 "
         "bytes a line)"},
        {{"test.gb"},
         "ok\n" + std::string(254, 'x') + "\n" + std::string(255, 'y'),
         2,
         "zorvPlay: input byte 513 (value 121) cannot be typed on the keyboard (only 32..126 and newline, at most 254 "
         "bytes a line)"},
        // CR LF is a newline, a CR alone no key.
        {{"test.gb"},
         "a\r\nb\rc",
         2,
         "zorvPlay: input byte 5 (value 13) cannot be typed on the keyboard (only 32..126 and newline, at most 254 "
         "bytes a line)"},
        {{"test.gb", "--input", "missing.txt"},
         "",
         2,
         "zorvPlay: cannot read the input 'missing.txt': No such file or directory"},
        {{"test.gb", "--input", "roms"}, "", 2, "zorvPlay: cannot read the input 'roms': Is a directory"},
        {{"test.gb", "--input", "/dev/zero"},
         "",
         2,
         "zorvPlay: input byte 1 (value 0) cannot be typed on the keyboard (only 32..126 and newline, at most 254 "
         "bytes a line)"},
        {{"test.gb", "--screenshot", "text.gb/s.png"},
         "",
         2,
         "zorvPlay: cannot save the screenshot 'text.gb/s.png' (folder 'text.gb': Not a directory)"},
        {{"test.gb", "--screenshot", "roms"}, "", 2, "zorvPlay: cannot save the screenshot 'roms' (Is a directory)"},
        // Each --screenshot-at is checked as --screenshot is, and none may share its file.
        {{"test.gb", "--screenshot-at", "5:test.gb"},
         "",
         2,
         "zorvPlay: cannot save the screenshot 'test.gb' (it is the ROM)"},
        {{"test.gb", "--screenshot", "twice.png", "--screenshot-at", "5:./twice.png"},
         "",
         2,
         "zorvPlay: cannot save two screenshots into one file, 'twice.png' and './twice.png'"},
        {{"test.gb", "--program", "loop.bf", "--max-frames", "90"},
         "",
         3,
         "zorvPlay: the program did not end within 90 frames (1.5 s of Game Boy time); --max-frames N gives it more"},
    };
    // clang-format on
    for (const FailureCase& c : cases) {
        ToolRun run = runTool(directory->path, binPath("zorvPlay"), c.arguments, c.input);
        std::string what = c.arguments.empty() ? "(no arguments)" : c.arguments[0] + "...";
        EXPECT_EQ(run.status, c.status) << what << ": " << run.err;
        EXPECT_EQ(firstLine(run.err), c.firstErrorLine) << what;
        EXPECT_EQ(run.out, "") << what;
    }
}

// Checked before the emulator starts: with a program that never ends and the default budget of an
// hour of Game Boy time, only an early check returns (`timeout` ends a late one).
TEST_F(PlayerFailures, ScreenshotIntoAMissingFolderFailsBeforeTheRun) {
    ToolRun run =
        runTool(directory->path, "timeout",
                {"20", binPath("zorvPlay"), "test.gb", "--program", "loop.bf", "--screenshot", "missing/s.png"});
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_EQ(run.err,
              "zorvPlay: cannot save the screenshot 'missing/s.png' (folder 'missing': No such file or "
              "directory)\n");
    EXPECT_EQ(run.out, "");
    EXPECT_FALSE(std::filesystem::exists(directory->path / "missing"));
}

// Standard streams that fail: output that cannot be written (the program writes one byte), input
// that cannot be read.
TEST_F(PlayerFailures, StandardStreamsThatFail) {
    struct StreamCase {
        std::string redirection;
        int status;
        std::string error;
    };
    const StreamCase cases[] = {
        {"> /dev/full", 4, "zorvPlay: cannot write the program's output: No space left on device\n"},
        {"< roms", 2, "zorvPlay: cannot read the input from standard input: Is a directory\n"},
    };
    for (const StreamCase& c : cases) {
        ToolRun run =
            runTool(directory->path, "/bin/sh", {"-c", "exec \"$0\" test.gb " + c.redirection, binPath("zorvPlay")});
        EXPECT_EQ(run.status, c.status) << c.redirection << ": " << run.err;
        EXPECT_EQ(run.err, c.error) << c.redirection;
    }
}

// A reader of the output gone away (`| head`) is an output failure like a full disk, and the run
// still ends as a failed run does: the screenshot is written.
TEST_F(PlayerFailures, AClosedPipeFailsTheOutputAndTheScreenshotIsStillWritten) {
    std::filesystem::remove(directory->path / "pipe.png");
    ToolRun run = runTool(directory->path, binPath("zorvPlay"), {"test.gb", "--screenshot", "pipe.png"}, "",
                          test::toolSearchPath(), test::closedPipeAsOutput);
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.err, "zorvPlay: cannot write the program's output: Broken pipe\n");
    test::RgbImage screenshot = test::readPng((directory->path / "pipe.png").string());
    EXPECT_EQ(screenshot.error, "");
    EXPECT_EQ(screenshot.width, 160);
}

// Named pipes with no one at the other end: an input the program never reads, a screenshot no
// one reads. Neither holds the run up (`timeout` ends one that waits); the screenshot fails.
TEST_F(PlayerFailures, NamedPipesWithNoOneAtTheOtherEndHoldNothingUp) {
    for (const char* name : {"unwritten", "unread"}) {
        std::filesystem::remove(directory->path / name);
        ASSERT_EQ(mkfifo((directory->path / name).c_str(), 0600), 0);
    }
    ToolRun run = runTool(directory->path, "timeout",
                          {"20", binPath("zorvPlay"), "test.gb", "--input", "unwritten", "--screenshot", "unread"});
    EXPECT_EQ(run.status, 4);
    EXPECT_EQ(run.out, "\x01");
    EXPECT_EQ(run.err, "zorvPlay: cannot write 'unread': no one reads the named pipe\n");
}

// A screenshot over the ROM or the input, by whatever name: refused before the run (the program
// never ends), and both keep their bytes.
TEST_F(PlayerFailures, AScreenshotOverTheRomOrTheInputIsRefused) {
    writeFile(directory->path / "in.txt", "typed\n");
    std::string rom = readText(directory->path / "test.gb");
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{"test.gb", "--screenshot", "./test.gb"},
         "zorvPlay: cannot save the screenshot './test.gb' (it is the ROM)\n"},
        {{"roms/../test.gb", "--screenshot", "test.gb"},
         "zorvPlay: cannot save the screenshot 'test.gb' (it is the ROM)\n"},
        {{"test.gb", "--input", "in.txt", "--screenshot", "roms/../in.txt"},
         "zorvPlay: cannot save the screenshot 'roms/../in.txt' (it is the input)\n"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> arguments{"20", binPath("zorvPlay"), "--program", "loop.bf"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        ToolRun run = runTool(directory->path, "timeout", arguments);
        EXPECT_EQ(run.status, 2) << c.error;
        EXPECT_EQ(run.err, c.error);
        EXPECT_EQ(run.out, "");
    }
    EXPECT_EQ(readText(directory->path / "test.gb"), rom);
    EXPECT_EQ(readText(directory->path / "in.txt"), "typed\n");
}

const std::string USAGE =
    "usage: zorvPlay ROM [--program NAME|NUMBER] [--input FILE] [--screenshot FILE.png] "
    "[--screenshot-at FRAME|input:FILE.png]... [--max-frames N] [--cycles] [--model dmg|cgb|agb]\n";

// Asked for, the usage and a line for each option in it go to standard output, and the run ends
// well, whatever else is given.
TEST_F(PlayerFailures, HelpDescribesEveryOptionOnStandardOutput) {
    for (const std::vector<std::string>& arguments : {std::vector<std::string>{"--help"}, {"missing.gb", "--help"}}) {
        ToolRun run = runTool(directory->path, binPath("zorvPlay"), arguments);
        EXPECT_EQ(run.status, 0) << arguments[0] << ": " << run.err;
        EXPECT_EQ(run.err, "") << arguments[0];
        ASSERT_TRUE(run.out.starts_with(USAGE)) << run.out;
        std::string lines = "\n" + run.out.substr(USAGE.size());
        for (std::size_t at = USAGE.find("[--"); at != std::string::npos; at = USAGE.find("[--", at + 1)) {
            std::string option = USAGE.substr(at + 1, USAGE.find_first_of(" ]", at) - at - 1);
            EXPECT_NE(lines.find("\n  " + option + " "), std::string::npos) << option << " has no line:" << lines;
        }
        EXPECT_NE(lines.find("\n  --help "), std::string::npos);
    }
}

// Once every byte and the end of input are typed, a program that asks for more ends the run at
// once, with status 5: what it printed stays on standard output.
TEST_F(PlayerFailures, AProgramThatReadsOnAfterTheEndOfItsInputEndsTheRun) {
    writeFile(directory->path / "two.txt", "ab\ncd");
    struct Case {
        std::vector<std::string> arguments;
        std::string input;
        std::string out;
    };
    const Case cases[] = {
        {{"--input", "two.txt"}, "", "ab\ncd"},
        {{}, "one line\n", "one line\n"},
        {{}, "", ""},
    };
    for (const Case& c : cases) {
        // A run that waited for the frames instead would end with status 3.
        std::vector<std::string> arguments{"reads.gb", "--max-frames", "20000"};
        arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
        ToolRun run = runTool(directory->path, binPath("zorvPlay"), arguments, c.input);
        EXPECT_EQ(run.status, 5) << c.out << ": " << run.err;
        EXPECT_EQ(run.err, "zorvPlay: the program waits for input after the end of its input\n") << c.out;
        EXPECT_EQ(run.out, c.out);
    }
}

TEST_F(PlayerFailures, UsageFollowsAnArgumentError) {
    ToolRun run = runTool(directory->path, binPath("zorvPlay"), {"--cycles"});
    EXPECT_EQ(run.status, 2);
    EXPECT_EQ(run.err, "zorvPlay: no ROM given\n" + USAGE);
}

}  // namespace
}  // namespace zorv::emulator
