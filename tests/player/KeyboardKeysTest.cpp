#include <gtest/gtest.h>

#include <set>
#include <string>

#include "KeyboardKeys.h"
#include "KeyboardLayout.h"

namespace zorv::player {
namespace {

// Typing relies on every byte a person can type having exactly one place on the grid.
TEST(KeyPosition, EveryTypeableByteEndOfInputAndDeleteHaveTheirOwnKey) {
    std::set<std::pair<int, int>> seen;
    std::vector<int> codes{zorv::keyboard::KEY_NEWLINE, zorv::keyboard::KEY_END, zorv::keyboard::KEY_DELETE};
    for (int code = 32; code <= 126; ++code) codes.push_back(code);
    for (int code : codes) {
        KeyPosition key = keyPosition(code);
        ASSERT_GE(key.row, 0) << "code " << code;
        ASSERT_LT(key.row, zorv::keyboard::ROW_COUNT);
        ASSERT_LT(key.column, zorv::keyboard::ROW_LENGTH[key.row]);
        EXPECT_EQ(zorv::keyboard::KEYS[key.row][key.column], code);
        EXPECT_TRUE(seen.insert({key.row, key.column}).second) << "code " << code << " shares its key";
    }
    EXPECT_EQ(keyPosition(9).row, -1);
    EXPECT_EQ(keyPosition(127).row, -1);
}

// How the runtime draws the keys (the generated columns and widths): within the screen's 20
// columns, in the order the cursor walks them, a blank column between each two, and the delete
// and end keys wide enough for their words.
TEST(KeyDrawing, KeysFitTheScreenInOrderAndNeverTouch) {
    using namespace zorv::keyboard;
    constexpr int SCREEN_COLUMNS = 20;
    for (int row = 0; row < ROW_COUNT; ++row) {
        for (int key = 0; key < ROW_LENGTH[row]; ++key) {
            SCOPED_TRACE("row " + std::to_string(row) + " key " + std::to_string(key));
            int column = KEY_COLUMN[row][key];
            int width = KEY_WIDTH[row][key];
            EXPECT_GE(column, 0);
            EXPECT_LE(column + width, SCREEN_COLUMNS);
            int code = KEYS[row][key];
            EXPECT_EQ(width, code == KEY_DELETE || code == KEY_END ? 3 : 1);
            if (key + 1 < ROW_LENGTH[row]) {
                EXPECT_LT(column + width, KEY_COLUMN[row][key + 1]) << "no gap before the next key";
            }
        }
        for (int key = ROW_LENGTH[row]; key < MAX_ROW_LENGTH; ++key) {
            EXPECT_EQ(KEY_COLUMN[row][key], -1);
            EXPECT_EQ(KEY_WIDTH[row][key], 0);
        }
    }
}

TEST(FirstUntypeable, FindsTheFirstByteOutsidePrintablesAndNewline) {
    using Bytes = std::vector<std::uint8_t>;
    EXPECT_EQ(firstUntypeable(Bytes{}), 0u);
    EXPECT_EQ(firstUntypeable(Bytes{' ', '~', '\n', 'a'}), 4u);
    EXPECT_EQ(firstUntypeable(Bytes{'a', '\r', '\n', 'b', '\r', '\n'}), 6u);
    EXPECT_EQ(firstUntypeable(Bytes{'a', 'b', 31}), 2u);
    EXPECT_EQ(firstUntypeable(Bytes{127}), 0u);
    EXPECT_EQ(firstUntypeable(Bytes{'x', 0}), 1u);
    EXPECT_EQ(firstUntypeable(Bytes{'x', 255}), 1u);
}

// A CR LF line end types as one newline; a CR anywhere else cannot be typed.
TEST(FirstUntypeable, TakesCrLfAsANewlineAndNoOtherCr) {
    using Bytes = std::vector<std::uint8_t>;
    struct Case {
        Bytes input;
        std::size_t first;
    };
    const Case cases[] = {
        {{'a', '\r', '\n', 'b'}, 4}, {{'\r', '\n', '\r', '\n'}, 4}, {{'a', '\r'}, 1},
        {{'\r', 'a', '\n'}, 0},      {{'a', '\r', '\r', '\n'}, 1},  {{'a', '\n', '\r'}, 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(firstUntypeable(c.input), c.first) << std::string(c.input.begin(), c.input.end());
    }
    // The CR takes no room on the line.
    Bytes full(zorv::keyboard::LINE_ROOM, 'a');
    full.push_back('\r');
    full.push_back('\n');
    EXPECT_EQ(firstUntypeable(full), full.size());
}

TEST(JoinLineEnds, TurnsEachCrLfIntoANewline) {
    using Bytes = std::vector<std::uint8_t>;
    Bytes input{'a', '\r', '\n', '\r', '\n', 'b', '\n', 'c', '\r', '\n'};
    joinLineEnds(input);
    EXPECT_EQ(input, (Bytes{'a', '\n', '\n', 'b', '\n', 'c', '\n'}));
}

// The keyboard refuses a key once the edit line holds LINE_ROOM bytes; a newline empties it.
TEST(FirstUntypeable, FindsTheFirstBytePastTheRoomOfItsLine) {
    using Bytes = std::vector<std::uint8_t>;
    constexpr std::size_t ROOM = zorv::keyboard::LINE_ROOM;
    Bytes full(ROOM, 'a');
    EXPECT_EQ(firstUntypeable(full), ROOM);
    full.push_back('\n');
    EXPECT_EQ(firstUntypeable(full), ROOM + 1) << "the newline after a full line";
    full.insert(full.end(), ROOM, 'b');
    EXPECT_EQ(firstUntypeable(full), full.size()) << "a second full line";
    full.push_back('c');
    EXPECT_EQ(firstUntypeable(full), full.size() - 1);
    EXPECT_EQ(firstUntypeable(Bytes(ROOM + 1, 'a')), ROOM);
}

}  // namespace
}  // namespace zorv::player
