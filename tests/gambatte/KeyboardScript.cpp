#include "KeyboardScript.h"

#include <algorithm>
#include <stdexcept>

#include "KeyboardKeys.h"
#include "KeyboardLayout.h"

namespace zorv::gambatte {
namespace {

KeyboardCursor keyOf(char byte) {
    player::KeyPosition key = player::keyPosition(static_cast<unsigned char>(byte));
    if (key.row < 0) {
        throw std::invalid_argument("no key types byte " + std::to_string(static_cast<unsigned char>(byte)));
    }
    return {key.row, key.column};
}

std::string presses(const char* button, int count) {
    return count > 0 ? "press " + std::string(button) + " " + std::to_string(count) + "\n" : "";
}

}  // namespace

std::string keyboardShownWait() {
    // The first row as the screen shows it: its keys (one column each) with the gaps between them.
    std::string top;
    for (int key = 0; key < keyboard::ROW_LENGTH[0]; ++key) {
        top.resize(static_cast<std::size_t>(keyboard::KEY_COLUMN[0][key]), ' ');
        top += static_cast<char>(keyboard::KEYS[0][key]);
    }
    return "wait " + top + "\n";
}

std::string typingSteps(const std::string& text, KeyboardCursor& cursor) {
    std::string steps;
    for (char byte : text) {
        steps += keyboardShownWait();
        if (byte == keyboard::KEY_NEWLINE) {
            steps += "press START\n";
            continue;
        }
        KeyboardCursor key = keyOf(byte);
        steps += presses("DOWN", key.row - cursor.row) + presses("UP", cursor.row - key.row);
        // Up and down keep the column where the new row has one; a shorter row takes its last key.
        cursor.column = std::min(cursor.column, keyboard::ROW_LENGTH[key.row] - 1);
        steps += presses("RIGHT", key.column - cursor.column) + presses("LEFT", cursor.column - key.column);
        steps += "press A\n";
        cursor = key;
    }
    return steps;
}

}  // namespace zorv::gambatte
