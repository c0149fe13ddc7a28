// The runtime's on-screen keyboard, shown on OP_INPUT: its keys, where each is drawn, and the edit
// line's room. zorvPlay and the tests include this header; the runtime's assembly reads the same
// table through keyboard_layout.inc, which zorv_agreements (runtime/agreements/) writes from it.
//
// A failed check calls a function named after what broke, which no constant expression may call:
// the compiler's error then names it.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <string_view>

namespace zorv::keyboard {

// Key codes: the byte for the printable keys and the newline key, and two codes past the bytes for
// the keys that type none (the runtime stores them as 0 and 127, bytes no key types).
constexpr int KEY_NEWLINE = 10;  // code of the newline key
constexpr int KEY_END = 256;     // code of the end-of-input key
constexpr int KEY_DELETE = 257;  // code of the delete key

// One string per keyboard row, top to bottom, the keys left to right: each printable byte 32..126
// exactly once, '\n' the newline key, '\b' the delete key (takes back the last key typed on the
// line) and '\x04' (a terminal's end of transmission) the end-of-input key. The '_' is in the
// last row: above a key's label it would read as a line over it.
inline constexpr std::string_view ROWS[] = {
    "ABCDEFGHIJ",  "KLMNOPQRST", "UVWXYZ.,!?", "abcdefghij", "klmnopqrst",
    "uvwxyz:;'\"", "0123456789", "+-*/=<>()%", "[]{}#$&@^`", "\\|_~ \n\b\x04",
};

// Bytes a line can hold before its newline: the keyboard refuses more. The runtime keeps the line
// in a 256-byte page with its newline, so at most 254.
constexpr int LINE_ROOM = 254;
constexpr int MAX_LINE_ROOM = 254;

// The keys are drawn left to right with a blank column between each two, DEL and END three columns
// wide, every other key one: a row of 10 one-column keys takes 19 of the screen's 20 columns.
constexpr int SCREEN_COLUMNS = 20;
constexpr int KEY_GAP = 1;
constexpr int MAX_KEYS_PER_ROW = 20;

constexpr int keyCode(char key) {
    if (key == '\b') return KEY_DELETE;
    if (key == '\x04') return KEY_END;
    return static_cast<unsigned char>(key);
}

constexpr int keyWidth(int code) {
    return code == KEY_END || code == KEY_DELETE ? 3 : 1;
}

constexpr int ROW_COUNT = static_cast<int>(std::size(ROWS));
constexpr int MAX_ROW_LENGTH = static_cast<int>(
    std::max_element(std::begin(ROWS), std::end(ROWS), [](auto a, auto b) { return a.size() < b.size(); })->size());

using RowTable = std::array<std::array<int, MAX_ROW_LENGTH>, ROW_COUNT>;

inline constexpr std::array<int, ROW_COUNT> ROW_LENGTH = [] {
    std::array<int, ROW_COUNT> lengths{};
    for (int row = 0; row < ROW_COUNT; ++row) lengths[row] = static_cast<int>(ROWS[row].size());
    return lengths;
}();

// A table of every key: `of(code, column)` for the keys of a row, `fill` past a row's end.
template <typename Of>
constexpr RowTable perKey(int fill, Of of) {
    RowTable table{};
    for (int row = 0; row < ROW_COUNT; ++row) {
        int column = 0;
        for (int key = 0; key < MAX_ROW_LENGTH; ++key) {
            if (key >= ROW_LENGTH[row]) {
                table[row][key] = fill;
                continue;
            }
            int code = keyCode(ROWS[row][key]);
            table[row][key] = of(code, column);
            column += keyWidth(code) + KEY_GAP;
        }
    }
    return table;
}

// Key code per (row, column); -1 past a row's end.
inline constexpr RowTable KEYS = perKey(-1, [](int code, int) { return code; });
// The screen column where each key is drawn, and how many columns it takes; -1 and 0 past a row's end.
inline constexpr RowTable KEY_COLUMN = perKey(-1, [](int, int column) { return column; });
inline constexpr RowTable KEY_WIDTH = perKey(0, [](int code, int) { return keyWidth(code); });

// What the checks call when they fail (declared only: no constant expression can call them).
void Check_failed_a_keyboard_row_needs_1_to_20_keys();
void Check_failed_a_key_outside_32_to_126_that_is_no_special_key();
void Check_failed_a_key_appears_twice();
void Check_failed_a_printable_byte_has_no_key();
void Check_failed_the_newline_end_of_input_and_delete_keys_are_all_needed();
void Check_failed_a_row_takes_more_columns_than_the_screen();
void Check_failed_the_line_room_is_1_to_254_bytes();

// Every printable byte and every special key exactly once, rows that fit on the screen, a line
// room that fits the runtime's page.
consteval bool checkLayout(std::span<const std::string_view> rows, int lineRoom) {
    std::array<int, KEY_DELETE + 1> seen{};
    for (std::string_view row : rows) {
        if (row.empty() || row.size() > MAX_KEYS_PER_ROW) Check_failed_a_keyboard_row_needs_1_to_20_keys();
        int columns = -KEY_GAP;
        for (char key : row) {
            int code = keyCode(key);
            bool special = code == KEY_NEWLINE || code == KEY_END || code == KEY_DELETE;
            if (!special && (code < 32 || code > 126)) Check_failed_a_key_outside_32_to_126_that_is_no_special_key();
            if (++seen[code] > 1) Check_failed_a_key_appears_twice();
            columns += KEY_GAP + keyWidth(code);
        }
        if (columns > SCREEN_COLUMNS) Check_failed_a_row_takes_more_columns_than_the_screen();
    }
    for (int code = 32; code <= 126; ++code) {
        if (seen[code] == 0) Check_failed_a_printable_byte_has_no_key();
    }
    if (seen[KEY_NEWLINE] == 0 || seen[KEY_END] == 0 || seen[KEY_DELETE] == 0) {
        Check_failed_the_newline_end_of_input_and_delete_keys_are_all_needed();
    }
    if (lineRoom < 1 || lineRoom > MAX_LINE_ROOM) Check_failed_the_line_room_is_1_to_254_bytes();
    return true;
}
static_assert(checkLayout(ROWS, LINE_ROOM));

}  // namespace zorv::keyboard
