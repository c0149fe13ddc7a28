// The end screen: "[end]", the hint bar under it saying what A does, and A doing it: back to the
// menu, or in a ROM of one program, that program again. A press made while the program still
// printed does not count there.
#include <gtest/gtest.h>

#include "ConsoleScreen.h"
#include "MenuSelect.h"
#include "ScreenSession.h"

namespace zorv::emulator {
namespace {

using namespace zorv::player;

// Prints 200 'A's, ten full rows: the link port takes some 12 frames for them.
const char* const PRINTS = "++++++++[>++++++++<-]>+>++++++++++[>++++++++++++++++++++<-]>[<<.>>-]";

TEST(EndScreen, TheHintSaysWhatADoesAndADoesIt) {
    struct Case {
        int programs;
        std::string hint;
        RuntimeState afterA;
    };
    const Case cases[] = {{1, " A: run it again    ", STATE_ENDED}, {2, " A: back to the menu", STATE_MENU}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.programs);
        ScreenSession session;
        std::vector<NamedSource> programs(static_cast<std::size_t>(c.programs), NamedSource{"p.bf", PRINTS});
        ASSERT_EQ(startSession(session, programs), "");
        Emulator& emulator = session.emulator;
        FrameRunner& runner = *session.runner;
        startProgram(runner, 1);
        // A pressed and let go while the program prints: the end screen must not take it.
        ASSERT_TRUE(hasStarted(runtimeState(emulator)));
        ASSERT_NE(runtimeState(emulator), STATE_ENDED);
        setButtons(emulator, BUTTON_A);
        advanceFrame(runner);
        setButtons(emulator, 0);
        ASSERT_TRUE(runUntil(session, STATE_ENDED));
        for (int frame = 0; frame < 5; ++frame) advanceFrame(runner);
        EXPECT_EQ(runtimeState(emulator), STATE_ENDED) << "a press from before the end screen was taken";
        EXPECT_EQ(consoleRow(emulator, 9), std::string(CONSOLE_COLUMNS, 'A'));
        EXPECT_EQ(consoleRow(emulator, 10), "[end]");
        EXPECT_EQ(consoleRow(emulator, 11), inverted(c.hint));
        std::size_t printed = emulator.serial->bytes.size();
        ASSERT_TRUE(press(runner, BUTTON_A));
        EXPECT_TRUE(runUntil(session, c.afterA));
        EXPECT_EQ(emulator.serial->bytes.size(), c.programs == 1 ? 2 * printed : printed)
            << "one program runs again; with two the menu shows";
    }
}

}  // namespace
}  // namespace zorv::emulator
