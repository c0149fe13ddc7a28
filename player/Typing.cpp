#include "Typing.h"

#include <cerrno>
#include <cstring>

#include "KeyboardKeys.h"
#include "MenuSelect.h"
#include "RuntimeState.h"
#include "keyboard_layout.h"

namespace zorv::player {
namespace {

// Reads one more byte from a live input, when there is one and nothing is left to type.
void readLiveByte(Typist& typist) {
    if (typist.live == nullptr || typist.next < typist.input.size()) {
        return;
    }
    int byte = std::getc(typist.live);
    if (byte == EOF) {
        if (std::ferror(typist.live)) {
            typist.problem = std::string("cannot read the input from standard input: ") + std::strerror(errno);
        }
        typist.live = nullptr;
        return;
    }
    std::uint8_t value = static_cast<std::uint8_t>(byte);
    typist.input.push_back(value);
    typist.liveLineLength = lineLengthAfter(typist.liveLineLength, value);
    if (!isTypeable(value) || typist.liveLineLength > zorv::keyboard::LINE_ROOM) {
        typist.problem = untypeableMessage(typist.input.size() - 1, value);
    }
}

}  // namespace

void pressTowardNextKey(FrameRunner& runner, Typist& typist) {
    readLiveByte(typist);
    if (!typist.problem.empty()) {
        return;
    }
    if (typist.next >= typist.input.size()) {
        press(runner, BUTTON_SELECT);
        return;
    }
    std::uint8_t byte = typist.input[typist.next];
    if (byte == zorv::keyboard::KEY_NEWLINE) {
        if (press(runner, BUTTON_START)) {
            ++typist.next;
        }
        return;
    }
    KeyPosition key = keyPosition(byte);
    int row = readByte(runner.emulator, H_KEYBOARD_ROW);
    int column = readByte(runner.emulator, H_KEYBOARD_COLUMN);
    if (row != key.row) {
        press(runner, row < key.row ? BUTTON_DOWN : BUTTON_UP);
    } else if (column != key.column) {
        press(runner, column < key.column ? BUTTON_RIGHT : BUTTON_LEFT);
    } else if (press(runner, BUTTON_A)) {
        ++typist.next;
    }
}

std::string untypeableMessage(std::size_t index, std::uint8_t byte) {
    return "input byte " + std::to_string(index + 1) + " (value " + std::to_string(byte) +
           ") cannot be typed on the keyboard (only 32..126 and newline, at most " +
           std::to_string(zorv::keyboard::LINE_ROOM) + " bytes a line)";
}

}  // namespace zorv::player
