// Presses as a person makes them, on gambatte's plain button script: START ends a line, the program
// prints while the serial ring drains, and START is pressed again around the time the keyboard is
// back. The runtime must see START go up while the program runs, or a second press that is down
// when the keyboard first looks is taken for the first one held on.
#include <gtest/gtest.h>

#include "KeyboardScript.h"
#include "ScreenComparison.h"

namespace zorv::gambatte {
namespace {

using test::ToolRun;

// Reads a line, prints 300 stars and its newline, reads a second line. The stars outrun the 64-byte
// ring by so much that on the Game Boy the keyboard comes back some 14 frames after the first START,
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
        std::string script =
            keyboardShownWait() + "press START\nframes " + std::to_string(pause) + "\npress START\nwait [end]\n";
        ToolRun run = playOnGambatte(directory.path, "test.gb", script, GetParam());
        EXPECT_EQ(run.status, 0) << "the second START, " << pause
                                 << " frames after the first, was not taken: " << run.err;
    }
}

ON_BOTH_MACHINES(Presses);

}  // namespace
}  // namespace zorv::gambatte
