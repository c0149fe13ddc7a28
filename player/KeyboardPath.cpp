#include "KeyboardPath.h"

#include <algorithm>
#include <array>

#include "KeyboardLayout.h"

namespace zorv::player {
namespace {

using namespace zorv::keyboard;

// The buttons a frame of a plan may hold before its last: nothing, or at most one vertical and
// one horizontal direction (a second of either kind would go unused).
constexpr std::array<std::uint32_t, 9> MOVES{
    0,
    BUTTON_UP,
    BUTTON_DOWN,
    BUTTON_LEFT,
    BUTTON_RIGHT,
    BUTTON_UP | BUTTON_LEFT,
    BUTTON_UP | BUTTON_RIGHT,
    BUTTON_DOWN | BUTTON_LEFT,
    BUTTON_DOWN | BUTTON_RIGHT,
};

// A search state: the cursor and the buttons that matter held at the last poll, A and the four
// directions packed into five bits (A is bit 0 in the joypad mask, the directions bits 4 to 7).
constexpr int HELD_SETS = 32;

int heldIndex(std::uint32_t held) {
    return static_cast<int>((held & BUTTON_A) | ((held & DIRECTION_BUTTONS) >> 3));
}

std::uint32_t heldButtons(int index) {
    return static_cast<std::uint32_t>((index & 1) | ((index & 0x1E) << 3));
}

int stateOf(KeyPosition cursor, std::uint32_t held) {
    return (cursor.row * MAX_ROW_LENGTH + cursor.column) * HELD_SETS + heldIndex(held);
}

KeyPosition cursorOf(int state) {
    int position = state / HELD_SETS;
    return KeyPosition{.row = position / MAX_ROW_LENGTH, .column = position % MAX_ROW_LENGTH};
}

bool onKeyboard(KeyPosition cursor) {
    return cursor.row >= 0 && cursor.row < ROW_COUNT && cursor.column >= 0 && cursor.column < ROW_LENGTH[cursor.row];
}

}  // namespace

KeyPosition moveCursor(KeyPosition cursor, std::uint32_t pressed) {
    if (pressed & (BUTTON_UP | BUTTON_DOWN)) {
        cursor.row = (cursor.row + (pressed & BUTTON_UP ? ROW_COUNT - 1 : 1)) % ROW_COUNT;
        cursor.column = std::min(cursor.column, ROW_LENGTH[cursor.row] - 1);
    }
    if (pressed & (BUTTON_LEFT | BUTTON_RIGHT)) {
        int length = ROW_LENGTH[cursor.row];
        cursor.column = (cursor.column + (pressed & BUTTON_LEFT ? length - 1 : 1)) % length;
    }
    return cursor;
}

// A breadth-first search over the frames: the first state reached with the cursor on the target
// and A up is the nearest, and A pressed there types the key.
std::vector<std::uint32_t> planKeyPress(KeyPosition from, std::uint32_t held, KeyPosition target) {
    if (!onKeyboard(from) || !onKeyboard(target)) {
        return {};
    }
    struct Reached {
        int previous = -1;  // the state it was reached from; -1: not reached (or the start)
        std::uint32_t buttons = 0;
        bool reached = false;
    };
    std::array<Reached, ROW_COUNT * MAX_ROW_LENGTH * HELD_SETS> states{};
    std::array<int, ROW_COUNT * MAX_ROW_LENGTH * HELD_SETS> queue{};
    std::size_t queued = 0;
    int start = stateOf(from, held);
    states[start].reached = true;
    queue[queued++] = start;
    for (std::size_t next = 0; next < queued; ++next) {
        int state = queue[next];
        KeyPosition cursor = cursorOf(state);
        std::uint32_t down = heldButtons(state % HELD_SETS);
        if (cursor == target && !(down & BUTTON_A)) {
            std::vector<std::uint32_t> frames{BUTTON_A};
            for (int at = state; at != start; at = states[at].previous) {
                frames.push_back(states[at].buttons);
            }
            std::reverse(frames.begin(), frames.end());
            return frames;
        }
        for (std::uint32_t buttons : MOVES) {
            if (buttons & down) {
                continue;
            }
            int after = stateOf(moveCursor(cursor, buttons), buttons);
            if (!states[after].reached) {
                states[after] = Reached{.previous = state, .buttons = buttons, .reached = true};
                queue[queued++] = after;
            }
        }
    }
    return {};
}

std::vector<std::uint32_t> planLineButton(std::uint32_t held, std::uint32_t button) {
    if (held & button) {
        return {0, button};
    }
    return {button};
}

std::vector<std::uint32_t> planByte(KeyPosition cursor, std::uint32_t held, std::uint8_t byte) {
    if (byte == KEY_NEWLINE) {
        return planLineButton(held, BUTTON_START);
    }
    return planKeyPress(cursor, held, keyPosition(byte));
}

std::vector<std::vector<std::uint32_t>> planText(std::string_view text) {
    std::vector<std::vector<std::uint32_t>> plans;
    KeyPosition cursor{.row = 0, .column = 0};
    std::uint32_t held = 0;
    for (char character : text) {
        auto byte = static_cast<std::uint8_t>(character);
        plans.push_back(planByte(cursor, held, byte));
        if (plans.back().empty()) {
            continue;
        }
        held = plans.back().back();
        if (byte != KEY_NEWLINE) {
            cursor = keyPosition(byte);
        }
    }
    return plans;
}

}  // namespace zorv::player
