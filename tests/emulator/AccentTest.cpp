// The accent on a colour model, read back from the maps' attributes in VRAM bank 1: a cell is in
// the accent exactly where the screen stands out on the Game Boy, in inverted tiles (the bars, the
// menu's selection, the keyboard's cursor key) or the caret; every other cell is in ink. It follows
// the selection and the cursor as they move, and the ink comes back where they were.
#include <gtest/gtest.h>
#include <mgba/core/core.h>

#include <string>

#include "ConsoleScreen.h"
#include "KeyboardLayout.h"
#include "MenuSelect.h"
#include "ScreenSession.h"

namespace zorv::emulator {
namespace {

using namespace zorv::player;

constexpr std::uint16_t BG_MAP = 0x9800;
constexpr std::uint16_t WINDOW_MAP = 0x9C00;
constexpr int MAP_WIDTH = 32;
constexpr int ATTRIBUTE_BANK = 1;
constexpr int INVERTED = 128;
constexpr int TILE_CARET = 5;

struct Cells {
    int accent = -1;  // the attribute of the cells that stand out; -1 before the first
    int standOut = 0;
    std::string wrong;  // the first cells whose attribute does not fit their tile
};

// Checks `rows` rows of the map at `map`: the cells that stand out share one attribute that is not
// the ink's (0, what every other cell has).
void checkMap(const Emulator& emulator, std::uint16_t map, int rows, Cells& cells) {
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < MAP_WIDTH; ++column) {
            auto address = static_cast<std::uint16_t>(map + row * MAP_WIDTH + column);
            int tile = readByte(emulator, address);
            int attribute = emulator.core->rawRead8(emulator.core, address, ATTRIBUTE_BANK);
            bool standsOut = tile >= INVERTED || tile == TILE_CARET;
            if (standsOut && cells.accent < 0) cells.accent = attribute;
            cells.standOut += standsOut;
            if ((standsOut && (attribute != cells.accent || attribute == 0)) || (!standsOut && attribute != 0)) {
                if (cells.wrong.size() < 200) {
                    cells.wrong += " " + std::to_string(address - map) + ":" + std::to_string(tile) + "/" +
                                   std::to_string(attribute);
                }
            }
        }
    }
}

// Both maps' shown rows: the background map's 32, the window's hint bar and key rows.
testing::AssertionResult accentWhereTheScreenStandsOut(const Emulator& emulator, int atLeast) {
    Cells cells;
    checkMap(emulator, BG_MAP, 32, cells);
    checkMap(emulator, WINDOW_MAP, 1 + keyboard::ROW_COUNT, cells);
    if (!cells.wrong.empty()) return testing::AssertionFailure() << "cells (offset:tile/attribute):" << cells.wrong;
    if (cells.standOut < atLeast) return testing::AssertionFailure() << "only " << cells.standOut << " cells stand out";
    return testing::AssertionSuccess();
}

TEST(Accent, FollowsTheSelectionTheCursorAndTheCaretOnAColourModel) {
    for (GameBoyModel model : {GameBoyModel::CGB, GameBoyModel::AGB}) {
        SCOPED_TRACE(model == GameBoyModel::CGB ? "cgb" : "agb");
        ScreenSession session;
        ASSERT_EQ(startSession(session, {{"read.bf", ",.,"}, {"b.bf", "+."}, {"c.bf", "+."}}, 2000, model), "");
        ASSERT_TRUE(runUntil(session, STATE_MENU));
        FrameRunner& runner = *session.runner;
        // The menu: title and hint bars and the selection's row, 3 rows of 20; then the selection
        // moved down and back.
        EXPECT_TRUE(accentWhereTheScreenStandsOut(session.emulator, 3 * CONSOLE_COLUMNS));
        ASSERT_TRUE(press(runner, BUTTON_DOWN));
        EXPECT_TRUE(accentWhereTheScreenStandsOut(session.emulator, 3 * CONSOLE_COLUMNS));
        ASSERT_TRUE(press(runner, BUTTON_UP));
        // The keyboard: its hint bar, the cursor key and the caret; the cursor moved, a key typed
        // (the caret moves on, its old cell back to ink under the key).
        startProgram(runner, 1);
        ASSERT_TRUE(runUntil(session, STATE_WAITING_FOR_INPUT));
        EXPECT_TRUE(accentWhereTheScreenStandsOut(session.emulator, CONSOLE_COLUMNS + 2));
        ASSERT_TRUE(press(runner, BUTTON_RIGHT));
        ASSERT_TRUE(press(runner, BUTTON_A));
        EXPECT_TRUE(accentWhereTheScreenStandsOut(session.emulator, CONSOLE_COLUMNS + 2));
        ASSERT_TRUE(press(runner, BUTTON_START));
        // The end screen's hint bar; "run it again" is not offered with three programs, so A goes
        // back to the menu, whose map starts in ink again.
        ASSERT_TRUE(runUntil(session, STATE_ENDED));
        EXPECT_TRUE(accentWhereTheScreenStandsOut(session.emulator, CONSOLE_COLUMNS));
        while (runtimeState(session.emulator) == STATE_ENDED && !outOfFrames(runner)) press(runner, BUTTON_A);
        ASSERT_TRUE(runUntil(session, STATE_MENU));
        EXPECT_TRUE(accentWhereTheScreenStandsOut(session.emulator, 3 * CONSOLE_COLUMNS));
    }
}

}  // namespace
}  // namespace zorv::emulator
