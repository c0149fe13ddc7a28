// Presses as a person makes them, on gambatte's plain button steps, around the times the keyboard
// is away: while the program prints, and while it computes.
#include <gtest/gtest.h>

#include "Buttons.h"
#include "KeyboardScript.h"
#include "ScreenComparison.h"

namespace zorv::gambatte {
namespace {

// START ends a line, the program prints while the serial ring drains, and START is pressed again
// around the time the keyboard is back. The runtime must see START go up while the program runs, or a
// second press that is down when the keyboard first looks is taken for the first one held on.
//
// Reads a line, prints 300 stars and its newline, reads a second line. The stars outrun the 32-byte
// ring by so much that on the Game Boy the keyboard comes back some 15 frames after the first START,
// while the ring still drains.
constexpr const char* TWO_LINES =
    ",>++++++++++++++++++++++++++++++++++++++++++>+++++++++++++++"
    "[<....................>-]<<.,";

// On both machines: at double speed and on the fast serial clock the keyboard comes back sooner.
class Presses : public testing::TestWithParam<Machine> {};

TEST_P(Presses, SecondStartIsTakenWhereverItFallsAgainstTheKeyboardsReturn) {
    test::ScratchDir directory;
    ASSERT_EQ(emulator::buildRom(directory.path, "test.gb", {{"two.bf", TWO_LINES}}).status, 0);
    // The first START is held 3 frames and let go for 6. Then, after `pause` frames, the second
    // one: before the keyboard is back, across its return, or after it.
    for (int pause = 1; pause <= 15; ++pause) {
        Steps steps{keyboardShownWait(), press(player::BUTTON_START), frames(pause), press(player::BUTTON_START),
                    waitFor("[end]")};
        GambatteRun run = playOnGambatte(directory.path / "test.gb", steps, GetParam());
        EXPECT_EQ(run.error, "");
        EXPECT_TRUE(run.finished) << "the second START, " << pause
                                  << " frames after the first, was not taken: " << run.stopped;
    }
}

// Computes for some 2.9 s (1.4 s at the colour models' double speed), then reads a byte and prints
// it. The innermost loop clears a cell each round, so that it runs round by round: a loop of moves
// and adds alone would be done in one pass, and the keyboard would come at once.
std::string computesThenReadsAByte() {
    auto pluses = [](int count) { return std::string(static_cast<std::size_t>(count), '+'); };
    return pluses(5) + "[>" + pluses(50) + "[>" + pluses(130) + "[>+>[-]<<-]<-]<-],.";
}

// Type-ahead: LEFT twice while the program computes (held at frames 40 to 42 and 49 to 51, let go
// in between), then A and START once the keyboard is up. Each LEFT counts, in order: from A the
// cursor wraps to J, then to I.
TEST_P(Presses, PressesMadeWhileTheProgramComputesAreEachTaken) {
    test::ScratchDir directory;
    ASSERT_EQ(emulator::buildRom(directory.path, "test.gb", {{"ahead.bf", computesThenReadsAByte()}}).status, 0);
    Steps steps{frames(40),
                press(player::BUTTON_LEFT, 2),
                keyboardShownWait(),
                press(player::BUTTON_A),
                press(player::BUTTON_START),
                waitFor("[end]")};
    GambatteRun run = playOnGambatte(directory.path / "test.gb", steps, GetParam());
    ASSERT_EQ(run.error, "");
    ASSERT_TRUE(run.finished) << run.stopped;
    // The line as typed, then the program's echo of the byte it read.
    std::string row = "I" + std::string(SCREEN_COLUMNS - 1, ' ');
    std::vector<std::string> rows = rowTexts(cellsOf(run));
    EXPECT_EQ(rows[0], row) << describeScreen(cellsOf(run));
    EXPECT_EQ(rows[1], row);
}

ON_BOTH_MACHINES(Presses);

}  // namespace
}  // namespace zorv::gambatte
