// zorvPlay's progress line, on a run that does not end: on a terminal after some two seconds of it,
// beside the program's output and never over a row the output has begun; nowhere when standard
// error is no terminal. (When it shows and how it is wiped: tests/player/ProgressTest.cpp.)
#include <gtest/gtest.h>

#include "RomBuilds.h"
#include "TerminalRun.h"

namespace zorv::emulator {
namespace {

class ProgressLine : public ::testing::Test {
protected:
    void SetUp() override {
        // Each prints, then loops for ever.
        ToolRun build = buildRom(
            directory.path, "test.gb",
            {{"row.bf", "++++++++[>++++++++<-]>+.+.[-]++++++++++.+[]"}, {"begun.bf", "++++++++[>++++++++<-]>+.+.+[]"}});
        ASSERT_EQ(build.status, 0) << build.out;
    }
    ScratchDir directory;
};

// Killed after four seconds, twice the line's wait.
constexpr int RUN_SECONDS = 4;

TEST_F(ProgressLine, OnATerminalAfterTheOutputsRow) {
    test::TerminalRun run =
        test::runOnTerminal(directory.path, binPath("zorvPlay"), {"test.gb", "--program", "row.bf"}, "", RUN_SECONDS);
    ASSERT_EQ(run.failure, "");
    EXPECT_FALSE(run.finished);
    ASSERT_TRUE(run.out.starts_with("AB\n\rzorvPlay: ")) << run.out;
    EXPECT_NE(run.out.find(" of Game Boy time, "), std::string::npos) << run.out;
    EXPECT_NE(run.out.find(" frames, 3 bytes printed"), std::string::npos) << run.out;
}

TEST_F(ProgressLine, NeverOverARowTheOutputHasBegun) {
    test::TerminalRun run =
        test::runOnTerminal(directory.path, binPath("zorvPlay"), {"test.gb", "--program", "begun.bf"}, "", RUN_SECONDS);
    ASSERT_EQ(run.failure, "");
    EXPECT_FALSE(run.finished);
    EXPECT_EQ(run.out, "AB");
}

TEST_F(ProgressLine, NowhereWhenStandardErrorIsNoTerminal) {
    ToolRun run = runTool(directory.path, "timeout",
                          {std::to_string(RUN_SECONDS), binPath("zorvPlay"), "test.gb", "--program", "row.bf"});
    EXPECT_EQ(run.status, 124) << "timeout ended it";
    EXPECT_EQ(run.out, "AB\n");
    EXPECT_EQ(run.err, "");
}

}  // namespace
}  // namespace zorv::emulator
