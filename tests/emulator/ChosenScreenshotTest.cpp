// zorvPlay --screenshot-at: the screen after a chosen frame, held against the screenshot of a run
// that the frame budget ends on that frame (drawn another way); after the program's end; when the
// program first waits for input, taken without changing the run; and the moments a run never
// reaches. (The keyboard's picture is held against gambatte's in tests/gambatte.)
#include <gtest/gtest.h>

#include <filesystem>

#include "Models.h"
#include "PngFile.h"
#include "RomBuilds.h"

namespace zorv::emulator {
namespace {

using player::GameBoyModel;

class ChosenScreenshot : public ::testing::TestWithParam<GameBoyModel> {
protected:
    void SetUp() override {
        // Every byte value in turn, without end: the console fills and scrolls. Its screens repeat
        // only after a multiple of 256 bytes (a screen of one letter in every cell would repeat
        // at every row), which frames 250 and 301 are not apart on either model.
        ToolRun build = buildRom(directory.path, "test.gb",
                                 {{"endless.bf", "+>++++++++[>++++++++<-]>+<<[>>.+<<]"},
                                  {"hello.bf", "++++++++[>++++++++<-]>+.+.[-]++++++++++."},
                                  {"name.bf", "++++++++[>++++++++<-]>+.[-]++++++++++.[-],[.[-],]"}});
        ASSERT_EQ(build.status, 0) << build.out;
    }

    ToolRun play(std::vector<std::string> arguments, const std::string& input = "") {
        arguments.insert(arguments.begin(), "test.gb");
        arguments.insert(arguments.end(), {"--model", std::string(player::modelRow(GetParam()).name)});
        return runTool(directory.path, binPath("zorvPlay"), arguments, input);
    }

    test::RgbImage screenshot(const std::string& name) {
        test::RgbImage image = test::readPng((directory.path / name).string());
        EXPECT_EQ(image.error, "");
        EXPECT_EQ(image.width, 160);
        return image;
    }

    ScratchDir directory;
};

TEST_P(ChosenScreenshot, AfterAFrameAsTheFrameBudgetEndingThereShowsIt) {
    ToolRun chosen = play({"--program", "endless.bf", "--max-frames", "400", "--screenshot-at", "301:b.png",
                           "--screenshot-at", "250:a.png"});
    EXPECT_EQ(chosen.status, 3) << chosen.err;
    // Counted, the frames of the start and the end are played again: the same frames still.
    ToolRun counted =
        play({"--program", "endless.bf", "--max-frames", "400", "--cycles", "--screenshot-at", "250:c.png"});
    EXPECT_EQ(counted.status, 3) << counted.err;
    for (const auto& [frames, file] : {std::pair{"250", "a.png"}, std::pair{"301", "b.png"}}) {
        ToolRun budget = play({"--program", "endless.bf", "--max-frames", frames, "--screenshot", "budget.png"});
        EXPECT_EQ(budget.status, 3) << budget.err;
        EXPECT_EQ(screenshot(file).rgb, screenshot("budget.png").rgb) << "frame " << frames;
    }
    EXPECT_EQ(screenshot("c.png").rgb, screenshot("a.png").rgb);
    EXPECT_NE(screenshot("a.png").rgb, screenshot("b.png").rgb) << "the screen should have changed";
}

// The machine runs on past the end to a frame chosen after it: the end's screen, which stays.
TEST_P(ChosenScreenshot, AfterTheEndTheEndsScreen) {
    ToolRun run = play({"--program", "hello.bf", "--screenshot", "end.png", "--screenshot-at", "900:late.png"});
    EXPECT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.out, "AB\n");
    EXPECT_EQ(screenshot("late.png").rgb, screenshot("end.png").rgb);
}

// The screen of the first wait is put back as it was: the output and the count stay the same.
TEST_P(ChosenScreenshot, AtTheFirstWaitForInputWithoutChangingTheRun) {
    ToolRun plain = play({"--program", "name.bf", "--cycles", "--screenshot", "plain.png"}, "ok\n");
    ToolRun taken = play(
        {"--program", "name.bf", "--cycles", "--screenshot", "end.png", "--screenshot-at", "input:keys.png"}, "ok\n");
    EXPECT_EQ(plain.status, 0) << plain.err;
    EXPECT_EQ(taken.status, 0) << taken.err;
    EXPECT_EQ(taken.out, "A\nok\n");
    EXPECT_EQ(taken.err, plain.err) << "the cycle count";
    EXPECT_EQ(screenshot("end.png").rgb, screenshot("plain.png").rgb);
    EXPECT_NE(screenshot("keys.png").rgb, screenshot("end.png").rgb);
}

// A moment the run never comes to: a message each, status 4, no file; the run's own failure first.
TEST_P(ChosenScreenshot, AMomentTheRunNeverReachesIsAFailure) {
    ToolRun never = play({"--program", "hello.bf", "--screenshot-at", "input:keys.png"});
    EXPECT_EQ(never.status, 4);
    EXPECT_EQ(never.out, "AB\n");
    EXPECT_EQ(never.err, "zorvPlay: no screenshot 'keys.png': the program never waited for input\n");
    ToolRun stopped =
        runTool(directory.path, "/bin/sh",
                {"-c", "exec \"$0\" test.gb --program endless.bf --screenshot-at 500:late.png > /dev/full",
                 binPath("zorvPlay")});
    EXPECT_EQ(stopped.status, 4);
    EXPECT_TRUE(
        stopped.err.starts_with("zorvPlay: cannot write the program's output: No space left on device\n"
                                "zorvPlay: no screenshot 'late.png' after frame 500: the run stopped at frame "))
        << stopped.err;
    EXPECT_FALSE(std::filesystem::exists(directory.path / "keys.png"));
    EXPECT_FALSE(std::filesystem::exists(directory.path / "late.png"));
}

ON_EVERY_MODEL(ChosenScreenshot);

}  // namespace
}  // namespace zorv::emulator
