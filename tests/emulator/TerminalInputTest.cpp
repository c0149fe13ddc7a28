// zorvPlay on a terminal or a pipe: it must not wait for the end of the input before the program
// runs, and it types what comes a line at a time as the program asks for it, each line checked
// before it is typed.
#include <gtest/gtest.h>

#include "RomBuilds.h"
#include "TerminalRun.h"

namespace zorv::emulator {
namespace {

using test::TerminalRun;

// zorvPlay with `arguments` on a terminal where `typed` is entered, for at most `seconds`.
TerminalRun runOnTerminal(const ScratchDir& directory, const std::vector<std::string>& arguments,
                          const std::string& typed, int seconds) {
    return test::runOnTerminal(directory.path, binPath("zorvPlay"), arguments, typed, seconds);
}

class TerminalInput : public ::testing::Test {
protected:
    void SetUp() override {
        // End of input leaves the cell unchanged, so the echo clears it before each read; reads.bf
        // echoes what it reads and reads on without end.
        ToolRun build = buildRom(directory.path, "test.gb",
                                 {{"hello.bf", "++++++++[>++++++++<-]>+.+.[-]++++++++++."},
                                  {"echo.bf", ",[.[-],]"},
                                  {"reads.bf", "+[[-],[.[-]]+]"}});
        ASSERT_EQ(build.status, 0) << build.out;
    }
    ScratchDir directory;
};

TEST_F(TerminalInput, ProgramThatReadsNothingRunsWhileTheTerminalStaysOpen) {
    TerminalRun run = runOnTerminal(directory, {"test.gb", "--program", "hello.bf"}, "", 20);
    ASSERT_EQ(run.failure, "");
    ASSERT_TRUE(run.finished) << "zorvPlay waited for the terminal's input to end";
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "AB\n");
}

TEST_F(TerminalInput, LinesAreTypedAsTheProgramAsksAndEndOfInputEndsIt) {
    TerminalRun run = runOnTerminal(directory, {"test.gb", "--program", "echo.bf"}, "ab c\n\x04", 20);
    ASSERT_EQ(run.failure, "");
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.out, "ab c\n");
}

// The keyboard's edit line holds 254 bytes before its newline; a longer line read live is refused
// at its first byte too many, before any of it reaches the program.
TEST_F(TerminalInput, ALineLongerThanTheKeyboardsLineIsRefused) {
    TerminalRun run = runOnTerminal(directory, {"test.gb", "--program", "echo.bf"}, std::string(255, 'y') + "\n", 60);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, 2);
    // The message alone: the program printed nothing.
    EXPECT_TRUE(run.out.starts_with("zorvPlay: input byte 255 (value 121) cannot be typed on the keyboard")) << run.out;
}

class PipedInput : public TerminalInput {
protected:
    // zorvPlay with `arguments` after `producer |` in the shell, ended after 60 s at most.
    ToolRun runPiped(const std::string& producer, const std::string& arguments) {
        return runTool(directory.path, "/bin/sh",
                       {"-c", producer + " | timeout 60 \"$0\" test.gb " + arguments, binPath("zorvPlay")});
    }
};

// An endless pipe: a program that reads nothing ends as it would alone; one that reads all runs
// until its frames are spent, its memory no larger for it.
TEST_F(PipedInput, AnEndlessPipeIsReadOnlyAsTheProgramAsks) {
    ToolRun hello = runPiped("yes", "--program hello.bf");
    EXPECT_EQ(hello.status, 0) << hello.err;
    EXPECT_EQ(hello.out, "AB\n");

    ToolRun echo = runPiped("yes", "--program echo.bf --max-frames 3000");
    EXPECT_EQ(echo.status, 3) << echo.err;
    EXPECT_GT(echo.out.size(), 40u);
    std::string lines;
    while (lines.size() < echo.out.size()) lines += "y\n";
    EXPECT_EQ(echo.out, lines.substr(0, echo.out.size()));
}

// Each line is checked when it comes to be typed: the lines before a bad one reach the program,
// and the message counts the bytes from the start of the input. A CR LF pair is one newline.
TEST_F(PipedInput, LinesAreCheckedAsTheyAreTyped) {
    struct Case {
        std::string piped;
        int status;
        std::string out;
        std::string err;
    };
    const std::string cannot =
        ") cannot be typed on the keyboard (only 32..126 and newline, at most 254 bytes a line)\n";
    const Case cases[] = {
        {"ab\\r\\ncd\\r\\n\\r\\ne", 0, "ab\ncd\n\ne", ""},
        {"ab\\nc\\td\\n", 2, "ab\n", "zorvPlay: input byte 5 (value 9" + cannot},
        {"ab\\r\\nc\\rd\\n", 2, "ab\n", "zorvPlay: input byte 6 (value 13" + cannot},
        {"ok\\n%0255d\\n", 2, "ok\n", "zorvPlay: input byte 258 (value 48" + cannot},
    };
    for (const Case& c : cases) {
        ToolRun run = runPiped("printf '" + c.piped + "'", "--program echo.bf");
        EXPECT_EQ(run.status, c.status) << c.piped << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.piped;
        EXPECT_EQ(run.err, c.err) << c.piped;
    }
}

// A pipe is used up only once its writer has closed it: while it is open, a program that reads on
// waits for its next line, and only then is the end of input typed. The writer here waits to see
// the first line echoed, the program at the keyboard again, before it writes the second.
TEST_F(PipedInput, AnOpenPipeIsNotUsedUp) {
    ToolRun run = runTool(directory.path, "/bin/sh",
                          {"-c",
                           "mkfifo in && { timeout 60 \"$0\" test.gb --program reads.bf --input in > out & } && "
                           "{ printf 'one\\n'; for i in $(seq 1200); do grep -q one out && break; sleep 0.05; done; "
                           "printf 'two\\n'; } > in; "
                           "wait $!; status=$?; cat out; exit $status",
                           binPath("zorvPlay")});
    EXPECT_EQ(run.status, 5) << run.err;
    EXPECT_EQ(run.out, "one\ntwo\n");
    EXPECT_EQ(run.err, "zorvPlay: the program waits for input after the end of its input\n");
}

// A named pipe given as the input is read live as standard input is: its writer may come before
// the run, once the program reads, or never, when the program reads nothing.
TEST_F(PipedInput, ANamedPipeAsTheInputIsReadLive) {
    struct Case {
        std::string writer;  // shell commands run in the background, the pipe named "in"
        std::string program;
        std::string out;
    };
    const Case cases[] = {
        {"printf 'one\\r\\ntwo' > in", "echo.bf", "one\ntwo"},
        {"sleep 1; printf 'late\\n' > in", "echo.bf", "late\n"},
        {"", "hello.bf", "AB\n"},
    };
    for (const Case& c : cases) {
        std::string writer = c.writer.empty() ? "" : "{ " + c.writer + "; } & ";
        ToolRun run = runTool(directory.path, "/bin/sh",
                              {"-c",
                               "rm -f in && mkfifo in && " + writer + "exec timeout 60 \"$0\" test.gb --program " +
                                   c.program + " --input in",
                               binPath("zorvPlay")});
        EXPECT_EQ(run.status, 0) << c.writer << ": " << run.err;
        EXPECT_EQ(run.out, c.out) << c.writer;
    }
}

}  // namespace
}  // namespace zorv::emulator
