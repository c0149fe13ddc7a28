/*
 * Checks that keyPosition and the keyboard's KEYS table agree in both directions, and that
 * firstUntypeable stops at the right index.
 */
#include <gtest/gtest.h>

#include <set>

#include "KeyboardKeys.h"
#include "keyboard_layout.h"

namespace zorv::player {
namespace {

// Typing relies on every byte a person can type having exactly one place on the grid.
TEST(KeyPosition, EveryTypeableByteAndEndOfInputHaveTheirOwnKey) {
    std::set<std::pair<int, int>> seen;
    std::vector<int> codes{zorv::keyboard::KEY_NEWLINE, zorv::keyboard::KEY_END};
    for (int code = 32; code <= 126; ++code) codes.push_back(code);
    for (int code : codes) {
        KeyPosition key = keyPosition(code);
        // The bounds are asserted rather than expected because the row and column index ROW_LENGTH
        // and KEYS just below.
        ASSERT_GE(key.row, 0) << "code " << code;
        ASSERT_LT(key.row, zorv::keyboard::ROW_COUNT);
        ASSERT_LT(key.column, zorv::keyboard::ROW_LENGTH[key.row]);
        EXPECT_EQ(zorv::keyboard::KEYS[key.row][key.column], code);
        EXPECT_TRUE(seen.insert({key.row, key.column}).second) << "code " << code << " shares its key";
    }
    // A code without a key gives row -1; 127 is the first value past the printable range.
    EXPECT_EQ(keyPosition(9).row, -1);
    EXPECT_EQ(keyPosition(127).row, -1);
}

TEST(FirstUntypeable, FindsTheFirstByteOutsidePrintablesAndNewline) {
    using Bytes = std::vector<std::uint8_t>;
    // When nothing is wrong the result is the size, 0 here and 4 for the four good bytes below, so
    // callers compare it with size().
    EXPECT_EQ(firstUntypeable(Bytes{}), 0u);
    EXPECT_EQ(firstUntypeable(Bytes{' ', '~', '\n', 'a'}), 4u);
    EXPECT_EQ(firstUntypeable(Bytes{'a', '\r', '\n'}), 1u);
    EXPECT_EQ(firstUntypeable(Bytes{'a', 'b', 31}), 2u);
    EXPECT_EQ(firstUntypeable(Bytes{127}), 0u);
    EXPECT_EQ(firstUntypeable(Bytes{'x', 0}), 1u);
    EXPECT_EQ(firstUntypeable(Bytes{'x', 255}), 1u);
}

}  // namespace
}  // namespace zorv::player
