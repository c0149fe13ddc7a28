// A model of the runtime's on-screen keyboard for the tests, written after its assembly
// (keyboard.s: EditKeys, MoveCursor) step by step, apart from the player's own KeyboardPath.
#pragma once

#include <cstdint>
#include <vector>

#include "Buttons.h"
#include "KeyboardKeys.h"
#include "KeyboardLayout.h"

namespace zorv::player::test {

using namespace zorv::keyboard;

// The runtime's keyboard: one poll a frame; of the buttons newly down, A takes the key under the
// cursor, B, START and SELECT end or change the line (never wanted on the way to a key), and
// directions move the cursor as MoveCursor does, counting one button event.
constexpr int NOTHING_TAKEN = 0;
constexpr int LINE_BUTTON = -1;

struct KeyboardModel {
    int row = 0;
    int column = 0;
    std::uint32_t held = 0;  // at the last poll
    int moves = 0;           // button events of directions

    // Returns the key code A took, LINE_BUTTON for B, START or SELECT, or NOTHING_TAKEN.
    int frame(std::uint32_t buttons) {
        std::uint32_t pressed = buttons & ~held;
        held = buttons;
        if (pressed & BUTTON_A) {
            return KEYS[row][column];
        }
        if (pressed & (BUTTON_B | BUTTON_START | BUTTON_SELECT)) {
            return LINE_BUTTON;
        }
        if (pressed & DIRECTION_BUTTONS) {
            ++moves;
            move(pressed);
        }
        return NOTHING_TAKEN;
    }

    void move(std::uint32_t pressed) {
        if (pressed & BUTTON_UP) {
            if (row == 0) row = ROW_COUNT;
            --row;
            clampColumn();
        } else if (pressed & BUTTON_DOWN) {
            ++row;
            if (row >= ROW_COUNT) row = 0;
            clampColumn();
        }
        if (pressed & BUTTON_LEFT) {
            if (column == 0) column = ROW_LENGTH[row];
            --column;
        } else if (pressed & BUTTON_RIGHT) {
            ++column;
            if (column >= ROW_LENGTH[row]) column = 0;
        }
    }

    void clampColumn() {
        if (column >= ROW_LENGTH[row]) column = ROW_LENGTH[row] - 1;
    }
};

// Every key position of the layout, row by row.
inline std::vector<KeyPosition> everyKey() {
    std::vector<KeyPosition> keys;
    for (int row = 0; row < ROW_COUNT; ++row) {
        for (int column = 0; column < ROW_LENGTH[row]; ++column) keys.push_back({.row = row, .column = column});
    }
    return keys;
}

}  // namespace zorv::player::test
