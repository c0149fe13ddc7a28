// The progress line on a terminal, driven with times of the test's own: when it shows, how it is
// brought up to date and wiped, and how it keeps off the program's output and a live input.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "Progress.h"

namespace zorv::player {
namespace {

using std::chrono::milliseconds;

// A terminal that keeps what is written to it, a step at a time.
class ProgressLine : public ::testing::Test {
protected:
    void TearDown() override {
        std::fclose(terminal);
    }

    Progress progress(bool besideOutput = false, bool liveInput = false) {
        return Progress{.terminal = terminal, .besideOutput = besideOutput, .liveInput = liveInput, .start = start};
    }

    // What was written since the last call.
    std::string written() {
        std::fflush(terminal);
        long end = std::ftell(terminal);
        std::string text(static_cast<std::size_t>(end - read), '\0');
        std::fseek(terminal, read, SEEK_SET);
        text.resize(std::fread(text.data(), 1, text.size(), terminal));
        std::fseek(terminal, end, SEEK_SET);
        read = end;
        return text;
    }

    WallClock::time_point at(int ms) const {
        return start + milliseconds(ms);
    }

    std::FILE* terminal = std::tmpfile();
    long read = 0;
    WallClock::time_point start = WallClock::now();
};

TEST(ProgressText, TimeFramesAndBytes) {
    EXPECT_EQ(progressText(7466, 12), "zorvPlay: 2 min 5 s of Game Boy time, 7466 frames, 12 bytes printed");
    EXPECT_EQ(progressText(1, 1), "zorvPlay: 0.0 s of Game Boy time, 1 frame, 1 byte printed");
}

// Nothing for the first two seconds, then the line, brought up to date a few times a second,
// each time over the one before.
TEST_F(ProgressLine, ShowsAfterTwoSecondsAndKeepsUpToDate) {
    Progress line = progress();
    updateProgress(line, false, 100, 0, at(1999));
    EXPECT_EQ(written(), "");
    updateProgress(line, false, 7466, 12, at(2000));
    EXPECT_EQ(written(), "\r" + progressText(7466, 12));
    updateProgress(line, false, 7470, 12, at(2100));
    EXPECT_EQ(written(), "") << "too soon after the last";
    updateProgress(line, false, 7480, 13, at(2250));
    EXPECT_EQ(written(), "\r" + progressText(7480, 13));
    endProgress(line);
    EXPECT_EQ(written(), "\r" + std::string(progressText(7480, 13).size(), ' ') + "\r");
    updateProgress(line, false, 9000, 13, at(9000));
    EXPECT_EQ(written(), "") << "the run is over";
}

// Cut short of the last column, so that the terminal never wraps it onto a second row; a shorter
// line is padded over a longer one.
TEST_F(ProgressLine, FitsTheTerminalsWidth) {
    Progress line = progress();
    line.columns = 30;
    updateProgress(line, false, 7466, 12, at(2000));
    EXPECT_EQ(written(), "\r" + progressText(7466, 12).substr(0, 29));
    line.columns = 20;
    line.shown = 29;
    updateProgress(line, false, 7466, 12, at(3000));
    EXPECT_EQ(written(), "\r" + progressText(7466, 12).substr(0, 19)) << "a terminal made narrower";
    line.columns = 0;
    line.shown = 90;
    updateProgress(line, false, 7466, 12, at(4000));
    EXPECT_EQ(written(), "\r" + progressText(7466, 12) + std::string(90 - progressText(7466, 12).size(), ' '));
}

// While the program waits for a live input, which may come from the same terminal, it is off.
TEST_F(ProgressLine, OffWhileALiveInputIsRead) {
    Progress line = progress(false, true);
    updateProgress(line, false, 7466, 0, at(2000));
    std::string shown = written();
    ASSERT_EQ(shown, "\r" + progressText(7466, 0));
    updateProgress(line, true, 7467, 0, at(2300));
    EXPECT_EQ(written(), "\r" + std::string(shown.size() - 1, ' ') + "\r");
    updateProgress(line, true, 7468, 0, at(2600));
    EXPECT_EQ(written(), "");
    updateProgress(line, false, 7469, 0, at(2900));
    EXPECT_EQ(written(), "\r" + progressText(7469, 0));

    Progress fileInput = progress(false, false);
    updateProgress(fileInput, true, 7466, 0, at(2000));
    EXPECT_EQ(written(), "\r" + progressText(7466, 0)) << "typed from a file: nothing is read meanwhile";
}

// Beside the program's output on one terminal: wiped before each write, and back only at the start
// of a row once the output has paused.
TEST_F(ProgressLine, KeepsOffTheOutputOnTheSameTerminal) {
    Progress line = progress(true);
    updateProgress(line, false, 7466, 0, at(2000));
    std::string shown = written();
    ASSERT_EQ(shown, "\r" + progressText(7466, 0));
    beforeOutput(line, 'x', at(2100));
    EXPECT_EQ(written(), "\r" + std::string(shown.size() - 1, ' ') + "\r");
    updateProgress(line, false, 7470, 3, at(5000));
    EXPECT_EQ(written(), "") << "the output's row is not ended";
    beforeOutput(line, '\n', at(5100));
    updateProgress(line, false, 7480, 4, at(5200));
    EXPECT_EQ(written(), "") << "the output has not paused";
    updateProgress(line, false, 7490, 4, at(5350));
    EXPECT_EQ(written(), "\r" + progressText(7490, 4));

    Progress apart = progress(false);
    updateProgress(apart, false, 7466, 0, at(2000));
    written();
    beforeOutput(apart, 'x', at(2100));
    updateProgress(apart, false, 7470, 3, at(2300));
    EXPECT_EQ(written(), "\r" + progressText(7470, 3)) << "output elsewhere does not touch the line";
}

}  // namespace
}  // namespace zorv::player
