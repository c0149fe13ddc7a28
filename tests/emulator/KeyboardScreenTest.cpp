// The keyboard as the runtime draws it, read back from the window map: the hint bars, then every
// key at the column the layout gives it, with its whole label, and the cursor key inverted in all
// its columns, wide keys too.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "ConsoleScreen.h"
#include "KeyboardKeys.h"
#include "KeyboardLayout.h"
#include "MenuSelect.h"
#include "Models.h"
#include "ScreenSession.h"

namespace zorv::emulator {
namespace {

using namespace zorv::player;
using namespace zorv::keyboard;

constexpr std::uint16_t WINDOW_MAP = 0x9C00;
constexpr int MAP_WIDTH = 32;
// The hint bar's two turns: the buttons that end a line, then those that type and take back.
const std::string LINE_END_HINTS = inverted(" START:\x01 SELECT:END ");
const std::string KEY_HINTS = inverted(" A:type    B:delete ");

// The tiles that show a key: its glyph, a symbol (1 the newline key, 2 the space key) or a word.
std::string label(int code) {
    if (code == KEY_DELETE) return "DEL";
    if (code == KEY_END) return "END";
    if (code == KEY_NEWLINE) return "\x01";
    if (code == ' ') return "\x02";
    return std::string(1, static_cast<char>(code));
}

// The window map's row `row` (0 the hint bar) as its tile numbers.
std::string windowRow(const Emulator& emulator, int row) {
    std::string tiles;
    for (int column = 0; column < CONSOLE_COLUMNS; ++column) {
        tiles +=
            static_cast<char>(readByte(emulator, static_cast<std::uint16_t>(WINDOW_MAP + row * MAP_WIDTH + column)));
    }
    return tiles;
}

// The key rows as drawn with the key at `cursor` inverted.
std::string expectedRow(int row, KeyPosition cursor) {
    std::string tiles(CONSOLE_COLUMNS, '\0');
    for (int key = 0; key < ROW_LENGTH[row]; ++key) {
        std::string text = label(KEYS[row][key]);
        if (cursor == KeyPosition{.row = row, .column = key}) text = inverted(text);
        tiles.replace(static_cast<std::size_t>(KEY_COLUMN[row][key]), text.size(), text);
    }
    return tiles;
}

// The same tiles on the Game Boy and on the Game Boy Color.
class KeyboardScreen : public ::testing::TestWithParam<GameBoyModel> {};

TEST_P(KeyboardScreen, EveryKeyWithItsWholeLabelAndTheCursorOnAllItsColumns) {
    ScreenSession session;
    ASSERT_EQ(startSession(session, {{"p.bf", ","}}, 2000, GetParam()), "");
    ASSERT_TRUE(runUntil(session, STATE_WAITING_FOR_INPUT));
    const Emulator& emulator = session.emulator;
    EXPECT_EQ(windowRow(emulator, 0), LINE_END_HINTS);
    // The cursor at the first key, then on the end key (up from the first row wraps to the last).
    for (KeyPosition cursor : {KeyPosition{.row = 0, .column = 0}, keyPosition(KEY_END)}) {
        FrameRunner& runner = *session.runner;
        while (readByte(emulator, H_KEYBOARD_ROW) != cursor.row && !outOfFrames(runner)) press(runner, BUTTON_UP);
        while (readByte(emulator, H_KEYBOARD_COLUMN) != cursor.column && !outOfFrames(runner)) {
            press(runner, BUTTON_LEFT);
        }
        for (int row = 0; row < ROW_COUNT; ++row) {
            EXPECT_EQ(windowRow(emulator, 1 + row), expectedRow(row, cursor))
                << "key row " << row << ", the cursor at " << cursor.row << "," << cursor.column;
        }
    }
}

// The keys stand in rows without a pixel between them: a key's tiles must leave their lowest
// pixel row blank (a tail there would touch the key below), but for the last row's.
TEST_P(KeyboardScreen, NoKeyTouchesTheKeyBelowIt) {
    constexpr std::uint16_t TILES = 0x8000;
    constexpr int BYTES_PER_TILE = 16;
    constexpr int LOWEST_ROW = 7 * 2;  // its two bytes, one per bit plane
    ScreenSession session;
    ASSERT_EQ(startSession(session, {{"p.bf", ","}}, 2000, GetParam()), "");
    ASSERT_TRUE(runUntil(session, STATE_WAITING_FOR_INPUT));
    for (int row = 0; row < ROW_COUNT - 1; ++row) {
        for (int key = 0; key < ROW_LENGTH[row]; ++key) {
            for (unsigned char tile : label(KEYS[row][key])) {
                auto lowest = static_cast<std::uint16_t>(TILES + tile * BYTES_PER_TILE + LOWEST_ROW);
                EXPECT_EQ(readByte(session.emulator, lowest) | readByte(session.emulator, lowest + 1), 0)
                    << "the key '" << tile << "' in row " << row << " reaches the key below";
            }
        }
    }
}

// The hint bar names START and SELECT, then A and B, in turns of about two seconds; the keyboard
// that comes back for the next line starts again with START and SELECT, whichever bar it left.
TEST_P(KeyboardScreen, TheHintBarsTakeTurns) {
    ScreenSession session;
    // Between its two reads the program computes for some frames: the keyboard is gone meanwhile.
    // Its inner loop clears a cell each round, so that it runs round by round.
    ASSERT_EQ(
        startSession(session, {{"p.bf", ",>" + std::string(16, '+') + "[>-[+-+-+-->[-]<]<-]<,"}}, 2000, GetParam()),
        "");
    ASSERT_TRUE(runUntil(session, STATE_WAITING_FOR_INPUT));
    FrameRunner& runner = *session.runner;
    // The frames each bar shows, in the order they come.
    std::vector<std::pair<std::string, int>> turns;
    while (turns.size() < 3 && !outOfFrames(runner)) {
        advanceFrame(runner);
        std::string bar = windowRow(session.emulator, 0);
        if (turns.empty() || turns.back().first != bar) turns.emplace_back(bar, 0);
        ++turns.back().second;
    }
    ASSERT_EQ(turns.size(), 3u);
    EXPECT_EQ(turns[0].first, LINE_END_HINTS);
    EXPECT_EQ(turns[1].first, KEY_HINTS);
    EXPECT_EQ(turns[2].first, LINE_END_HINTS);
    EXPECT_GE(turns[1].second, 100) << "a bar shows for about two seconds";
    EXPECT_LE(turns[1].second, 150);
    // Back to A and B, then the line ends: the next line's keyboard names START and SELECT.
    while (windowRow(session.emulator, 0) != KEY_HINTS && !outOfFrames(runner)) advanceFrame(runner);
    ASSERT_TRUE(press(runner, BUTTON_START));
    ASSERT_EQ(runtimeState(session.emulator), STATE_RUNNING);
    ASSERT_TRUE(runUntil(session, STATE_WAITING_FOR_INPUT));
    advanceFrame(runner);
    EXPECT_EQ(windowRow(session.emulator, 0), LINE_END_HINTS);
}

ON_EVERY_MODEL(KeyboardScreen);

}  // namespace
}  // namespace zorv::emulator
