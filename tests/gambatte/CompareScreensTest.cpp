// The same ROMs on two emulators: zorvPlay (mGBA) and gambatte (which is strict about the
// hardware). Each case ends both on the same screen and compares them cell for cell; the button
// steps of each case are in one place, beside the case.
#include <gtest/gtest.h>

#include <algorithm>

#include "Buttons.h"
#include "KeyboardScript.h"
#include "RomBuilds.h"
#include "ScreenComparison.h"
#include "TerminalRun.h"

namespace zorv::gambatte {
namespace {

using emulator::NamedSource;
using test::ToolRun;

NamedSource example(const std::string& name) {
    return {name, test::readText(std::string(ZORV_EXAMPLES_DIR) + "/" + name)};
}

// A program that prints `text`, each byte built up from a cleared cell.
std::string printing(const std::string& text) {
    std::string source;
    for (char byte : text) source += "[-]" + std::string(static_cast<unsigned char>(byte), '+') + ".";
    return source;
}

TEST_P(CompareScreens, HelloWorld) {
    build({example("hello.bf")});
    BothScreens screens = play({}, END_SCREEN);
    EXPECT_TRUE(shows(screens.gambatte, {"Hello, World!", "[end]"}));
    EXPECT_TRUE(sameScreens(screens));
}

TEST_P(CompareScreens, NumbersScrollTheConsole) {
    build({example("numbers.bf")});
    BothScreens screens = play({}, END_SCREEN);
    // The last 16 numbers, "[end]" and the hint below it.
    EXPECT_TRUE(shows(screens.gambatte, {"84", "99", "[end]", " A: run it again"}));
    EXPECT_FALSE(showsText(screens.gambatte.cells, "83")) << "the console should have scrolled";
    EXPECT_TRUE(sameScreens(screens));
}

TEST_P(CompareScreens, TypedInputIsEchoed) {
    const std::string typed = "Hi!\n";
    build({example("echo.bf")});
    Steps steps = typingSteps(typed) + Steps{keyboardShownWait(), press(player::BUTTON_SELECT)} + END_SCREEN;
    BothScreens screens = play({}, steps, 0, typed);
    // The typed line shows once as it is typed, and the program's output follows on the next row.
    EXPECT_TRUE(shows(screens.gambatte, {"? Hi!", "Hi!", "[end]"}));
    EXPECT_TRUE(sameScreens(screens));
}

TEST_P(CompareScreens, KeyboardWhileShown) {
    // zorvPlay stops with the keyboard up when it reads a byte it cannot type from its terminal
    // (^A): after "x" and a newline the program's third read waits with the cursor still on "x".
    build({{"name.bf", printing("Name? ") + ",,,"}});
    test::TerminalRun mgba =
        test::runOnTerminal(directory.path, test::binPath("zorvPlay"),
                            {"test.gb", "--screenshot", "mgba.png", "--model", GetParam().model}, "x\n\x01\n", 20);
    ASSERT_EQ(mgba.failure, "");
    ASSERT_TRUE(mgba.finished);
    EXPECT_EQ(mgba.status, 2) << mgba.out;
    BothScreens screens = afterMgba(typingSteps("x\n") + Steps{keyboardShownWait()});
    // The hints above the keys, the keys apart from each other, the space key and whole labels.
    EXPECT_TRUE(shows(screens.gambatte, {"Name? x", "START:↵ SELECT:END", "A B C D E F G H I J", "u v w x y z : ; ' \"",
                                         "\\ | _ ~ ␣ ↵ DEL END"}));
    const std::vector<int>& tiles = screens.gambatte.cells.tiles;
    EXPECT_EQ(std::count(tiles.begin(), tiles.end(), 'x' + TILE_INVERTED), 1) << "the cursor should be on x";
    constexpr int CARET = 5;
    EXPECT_EQ(std::find(tiles.begin(), tiles.end(), CARET) - tiles.begin(), 20) << "the caret: at the new line's start";
    EXPECT_TRUE(sameScreens(screens));
}

// zorvPlay's screenshot of the first wait for input, against gambatte's screen once the keyboard
// shows: the prompt, the hints and the keys, the cursor on the first key and the caret.
TEST_P(CompareScreens, KeyboardAtTheFirstWaitForInput) {
    build({{"name.bf", printing("Name? ") + ","}});
    ToolRun mgba = test::runTool(directory.path, test::binPath("zorvPlay"),
                                 {"test.gb", "--screenshot-at", "input:mgba.png", "--model", GetParam().model}, "x\n");
    EXPECT_EQ(mgba.status, 0) << mgba.err;
    // The keyboard's keys show a frame or two before the console above them is drawn again.
    BothScreens screens = afterMgba(Steps{keyboardShownWait(), frames(4)});
    EXPECT_TRUE(shows(screens.gambatte, {"Name? ", "START:↵ SELECT:END", "A B C D E F G H I J"}));
    EXPECT_TRUE(sameScreens(screens));
}

TEST_P(CompareScreens, MenuOf25ProgramsWithTheCursorMoved) {
    std::vector<NamedSource> programs;
    for (int k = 1; k <= 25; ++k) programs.push_back({"menu/entry-" + std::to_string(k) + ".bf", "+."});
    programs[9].name = "menu/a-name-longer-than-nineteen-characters.bf";  // shown cut to 19
    build(programs);
    // zorvPlay walks the cursor down toward the last program and is stopped on the way, with the
    // first page still shown (moving the mark takes one vertical blank, so every frame shows the
    // menu whole). A first gambatte run gives the tiles to read that screen with; the second moves
    // gambatte's cursor as far.
    ToolRun mgba = playOnMgba({"--program", "25", "--max-frames", "20"});
    EXPECT_EQ(mgba.status, 3) << mgba.err;
    const Steps menuShown{waitFor("menu/entry-1.bf")};
    BothScreens screens = afterMgba(menuShown);
    std::vector<std::string> rows = rowTexts(screens.mgba.cells);
    int cursorRow = 0;
    while (cursorRow < SCREEN_ROWS && !rows[cursorRow].starts_with(">")) ++cursorRow;
    ASSERT_TRUE(cursorRow >= 2 && cursorRow < SCREEN_ROWS - 1)
        << "choose a frame count that stops zorvPlay a few rows down the first page:\n"
        << describeScreen(screens.mgba.cells);
    // Screen row 0 holds the title bar: the cursor's entry is one less than its row.
    screens = afterMgba(menuShown + Steps{press(player::BUTTON_DOWN, cursorRow - 1)});
    // Between the title and the hints, 16 rows of the list.
    EXPECT_TRUE(shows(screens.gambatte, {" ZORV    25 programs", " menu/entry-1.bf", " menu/a-name-longer-",
                                         " menu/entry-16.bf", " ↑↓ choose    A run"}));
    EXPECT_FALSE(showsText(screens.gambatte.cells, "entry-17")) << "the hint bar covers no entry";
    EXPECT_TRUE(sameScreens(screens));
}

ON_BOTH_MACHINES(CompareScreens);

}  // namespace
}  // namespace zorv::gambatte
