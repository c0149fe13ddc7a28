// The menu as a person sees it, read back from the background map: the title bar with the number
// of programs, 16 rows of the list under it with the selection inverted, the hint bar at the
// bottom, and the page that follows the cursor down.
#include <gtest/gtest.h>

#include "ConsoleScreen.h"
#include "MenuSelect.h"
#include "Models.h"
#include "ScreenSession.h"

namespace zorv::emulator {
namespace {

using namespace zorv::player;

constexpr int LIST_ROWS = CONSOLE_ROWS - 2;
// The hint bar: the arrows are tiles 3 and 4.
const std::string HINTS = inverted(std::string(" ") + "\x03\x04" + " choose    A run ");

// On `model`, a ROM of `count` programs named p1.bf, p2.bf, ..., run to its menu.
void showMenu(ScreenSession& session, int count, GameBoyModel model) {
    std::vector<NamedSource> programs;
    for (int k = 1; k <= count; ++k) programs.push_back({"p" + std::to_string(k) + ".bf", "+."});
    ASSERT_EQ(startSession(session, programs, 2000, model), "");
    ASSERT_TRUE(runUntil(session, STATE_MENU));
}

// The list's rows as the screen shows them: the mark column, then the name; the selection's whole
// row inverted.
void expectList(const Emulator& emulator, int top, int cursor, int count) {
    for (int row = 0; row < LIST_ROWS; ++row) {
        int entry = top + row;
        std::string name = "p" + std::to_string(entry + 1) + ".bf";
        std::string selected = (">" + name).append(CONSOLE_COLUMNS - 1 - name.size(), '\0');
        std::string expected = entry >= count ? "" : entry == cursor ? inverted(selected) : " " + name;
        EXPECT_EQ(consoleRow(emulator, 1 + row), expected) << "list row " << row;
    }
}

// The same tiles on the Game Boy and on the Game Boy Color.
class MenuScreen : public ::testing::TestWithParam<GameBoyModel> {};

TEST_P(MenuScreen, TitleCountsThePrograms) {
    const std::pair<int, const char*> cases[] = {{2, " ZORV     2 programs"}, {45, " ZORV    45 programs"}};
    for (const auto& [count, title] : cases) {
        SCOPED_TRACE(count);
        ScreenSession session;
        showMenu(session, count, GetParam());
        EXPECT_EQ(consoleRow(session.emulator, 0), inverted(title));
        EXPECT_EQ(consoleRow(session.emulator, CONSOLE_ROWS - 1), HINTS);
        expectList(session.emulator, 0, 0, count);
    }
}

TEST_P(MenuScreen, ThePageFollowsTheCursorBetweenTheBars) {
    constexpr int COUNT = 300;
    ScreenSession session;
    showMenu(session, COUNT, GetParam());
    FrameRunner& runner = *session.runner;
    EXPECT_EQ(consoleRow(session.emulator, 0), inverted(" ZORV   300 programs"));
    // On the page only the rows the selection leaves and enters are drawn anew.
    for (int k = 0; k < 3; ++k) ASSERT_TRUE(press(runner, BUTTON_DOWN));
    expectList(session.emulator, 0, 3, COUNT);
    ASSERT_TRUE(press(runner, BUTTON_UP));
    expectList(session.emulator, 0, 2, COUNT);
    for (int k = 2; k < LIST_ROWS; ++k) ASSERT_TRUE(press(runner, BUTTON_DOWN));
    // One entry past the first page: the page starts one entry down, the cursor on its last row.
    expectList(session.emulator, 1, LIST_ROWS, COUNT);
    EXPECT_EQ(consoleRow(session.emulator, CONSOLE_ROWS - 1), HINTS) << "the hint bar stays";
    for (int k = 0; k < LIST_ROWS + 1; ++k) ASSERT_TRUE(press(runner, BUTTON_UP));
    expectList(session.emulator, 0, 0, COUNT);
    EXPECT_EQ(consoleRow(session.emulator, 0), inverted(" ZORV   300 programs")) << "the title bar stays";
}

ON_EVERY_MODEL(MenuScreen);

}  // namespace
}  // namespace zorv::emulator
