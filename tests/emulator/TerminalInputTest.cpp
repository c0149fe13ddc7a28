// zorvPlay on a terminal: it must not wait for the end of the terminal's input before the program
// runs, and it types what the person enters as the program asks for it.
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
        // End of input leaves the cell unchanged, so the echo clears it before each read.
        ToolRun build = buildRom(directory.path, "test.gb", {{"hello.bf", "++++++++[>++++++++<-]>+.+.[-]++++++++++."},
                                                            {"echo.bf", ",[.[-],]"}});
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

}  // namespace
}  // namespace zorv::emulator
