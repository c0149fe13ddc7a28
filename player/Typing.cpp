#include "Typing.h"

#include <cerrno>
#include <cstring>

#include "KeyboardKeys.h"
#include "KeyboardPath.h"
#include "RuntimeState.h"
#include "keyboard_layout.h"

namespace zorv::player {
namespace {

// After the runtime missed a planned press: frames with every button up, so that its next poll
// surely sees them released.
constexpr int RECOVERY_FRAMES = 2;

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
    if (!fitsOnLine(typist.liveLineLength, value)) {
        typist.problem = untypeableMessage(typist.input.size() - 1, value);
    }
}

KeyPosition runtimeCursor(const Emulator& emulator) {
    return KeyPosition{.row = readByte(emulator, H_KEYBOARD_ROW), .column = readByte(emulator, H_KEYBOARD_COLUMN)};
}

// A button of the line: pressed anew, so released first if the runtime saw it down.
std::vector<std::uint32_t> planLineButton(std::uint32_t held, std::uint32_t button) {
    if (held & button) {
        return {0, button};
    }
    return {button};
}

std::vector<std::uint32_t> planNextByte(const Emulator& emulator, const Typist& typist) {
    if (typist.next >= typist.input.size()) {
        return planLineButton(typist.held, BUTTON_SELECT);
    }
    std::uint8_t byte = typist.input[typist.next];
    if (byte == zorv::keyboard::KEY_NEWLINE) {
        return planLineButton(typist.held, BUTTON_START);
    }
    return planKeyPress(runtimeCursor(emulator), typist.held, keyPosition(byte));
}

void recover(FrameRunner& runner, Typist& typist) {
    setButtons(runner.emulator, 0);
    for (int i = 0; i < RECOVERY_FRAMES; ++i) {
        advanceFrame(runner);
    }
    typist.held = 0;
    ++typist.recoveries;
    typist.plan.clear();
    typist.step = 0;
}

}  // namespace

void typeFrame(FrameRunner& runner, Typist& typist) {
    readLiveByte(typist);
    if (!typist.problem.empty()) {
        return;
    }
    Emulator& emulator = runner.emulator;
    if (typist.plan.empty()) {
        typist.plan = planNextByte(emulator, typist);
        typist.step = 0;
        if (typist.plan.empty()) {  // a cursor off the keyboard: not the runtime's
            recover(runner, typist);
            return;
        }
    }
    std::uint32_t buttons = typist.plan[typist.step];
    std::uint32_t pressed = buttons & ~typist.held;
    KeyPosition cursor = runtimeCursor(emulator);
    std::uint8_t events = readByte(emulator, H_BUTTON_EVENTS);
    setButtons(emulator, buttons);
    advanceFrame(runner);
    typist.held = buttons;
    // The runtime counts one event for each poll it acts on; a move must land where planned.
    bool acted = readByte(emulator, H_BUTTON_EVENTS) != events;
    bool moves = pressed != 0 && (pressed & ~DIRECTION_BUTTONS) == 0;
    if (acted != (pressed != 0) || (moves && runtimeCursor(emulator) != moveCursor(cursor, pressed))) {
        recover(runner, typist);
        return;
    }
    if (++typist.step == typist.plan.size()) {
        typist.next += typist.next < typist.input.size();
        typist.plan.clear();
        // The program runs on after START or SELECT; no button stays down meanwhile.
        setButtons(emulator, 0);
    }
}

std::string untypeableMessage(std::size_t index, std::uint8_t byte) {
    return "input byte " + std::to_string(index + 1) + " (value " + std::to_string(byte) +
           ") cannot be typed on the keyboard (only 32..126 and newline, at most " +
           std::to_string(zorv::keyboard::LINE_ROOM) + " bytes a line)";
}

}  // namespace zorv::player
