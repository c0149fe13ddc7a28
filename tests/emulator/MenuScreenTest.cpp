// The menu as a person sees it, read back from the background map: the title bar with the number
// of programs, 16 rows of the list under it, the hint bar at the bottom, and the page that follows
// the cursor down.
#include <gtest/gtest.h>

#include <cstdio>

#include "ConsoleScreen.h"
#include "FrameRunner.h"
#include "MenuSelect.h"
#include "RomBuilds.h"
#include "RuntimeState.h"

namespace zorv::emulator {
namespace {

using namespace zorv::player;

constexpr int LIST_ROWS = CONSOLE_ROWS - 2;
// The hint bar: the arrows are tiles 3 and 4.
const std::string HINTS = inverted(std::string(" ") + "\x03\x04" + " choose    A run ");

class MenuScreen : public ::testing::Test {
protected:
    void TearDown() override {
        stopEmulator(emulator);
        if (sink != nullptr) std::fclose(sink);
    }

    // Builds a ROM of `count` programs named p1.bf, p2.bf, ... and runs it to its menu.
    void show(int count) {
        std::vector<NamedSource> programs;
        for (int k = 1; k <= count; ++k) programs.push_back({"p" + std::to_string(k) + ".bf", "+."});
        ASSERT_EQ(buildRom(directory.path, "test.gb", programs).status, 0);
        ASSERT_EQ(startEmulator(emulator, test::readFile(directory.file("test.gb")), "test.gb"), "");
        if (sink == nullptr) sink = std::fopen("/dev/null", "wb");
        runner = std::make_unique<FrameRunner>(FrameRunner{.emulator = emulator,
                                                           .output = sink,
                                                           .maxFrames = 2000,
                                                           .countCycles = false,
                                                           .frames = 0,
                                                           .cycles = {},
                                                           .bytesPassedOn = 0,
                                                           .snapshot = {}});
        while (runtimeState(emulator) != STATE_MENU && !outOfFrames(*runner)) advanceFrame(*runner);
        ASSERT_EQ(runtimeState(emulator), STATE_MENU);
    }

    // The list's rows as the screen shows them: the mark column, then the name; the selection's
    // whole row inverted.
    void expectList(int top, int cursor, int count) {
        for (int row = 0; row < LIST_ROWS; ++row) {
            int entry = top + row;
            std::string name = "p" + std::to_string(entry + 1) + ".bf";
            std::string expected = entry >= count ? ""
                                   : entry == cursor
                                       ? inverted((">" + name).append(CONSOLE_COLUMNS - 1 - name.size(), '\0'))
                                       : " " + name;
            EXPECT_EQ(consoleRow(emulator, 1 + row), expected) << "list row " << row;
        }
    }

    ScratchDir directory;
    std::FILE* sink = nullptr;
    Emulator emulator;
    std::unique_ptr<FrameRunner> runner;
};

TEST_F(MenuScreen, TitleCountsThePrograms) {
    const std::pair<int, const char*> cases[] = {{2, " ZORV     2 programs"}, {45, " ZORV    45 programs"}};
    for (const auto& [count, title] : cases) {
        SCOPED_TRACE(count);
        show(count);
        EXPECT_EQ(consoleRow(emulator, 0), inverted(title));
        EXPECT_EQ(consoleRow(emulator, CONSOLE_ROWS - 1), HINTS);
        expectList(0, 0, count);
        stopEmulator(emulator);
    }
}

TEST_F(MenuScreen, ThePageFollowsTheCursorBetweenTheBars) {
    constexpr int COUNT = 300;
    show(COUNT);
    EXPECT_EQ(consoleRow(emulator, 0), inverted(" ZORV   300 programs"));
    // On the page only the rows the selection leaves and enters are drawn anew.
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(press(*runner, BUTTON_DOWN));
    expectList(0, 3, COUNT);
    ASSERT_TRUE(press(*runner, BUTTON_UP));
    expectList(0, 2, COUNT);
    for (int k = 2; k < LIST_ROWS; ++k) ASSERT_TRUE(press(*runner, BUTTON_DOWN));
    // One entry past the first page: the page starts one entry down, the cursor on its last row.
    expectList(1, LIST_ROWS, COUNT);
    EXPECT_EQ(consoleRow(emulator, CONSOLE_ROWS - 1), HINTS) << "the hint bar stays";
    for (int k = 0; k < LIST_ROWS + 1; ++k) ASSERT_TRUE(press(*runner, BUTTON_UP));
    expectList(0, 0, COUNT);
    EXPECT_EQ(consoleRow(emulator, 0), inverted(" ZORV   300 programs")) << "the title bar stays";
}

}  // namespace
}  // namespace zorv::emulator
