/*
 * Drives the ROM by closed-loop button presses: each step reads the runtime's state from memory,
 * chooses one button and lets press run the frames. Because the position is read again before
 * every move, a press the runtime missed is simply tried again. Typing advances through the input
 * only when the runtime has counted the press, so no byte is skipped.
 */
#include "Joypad.h"

#include "KeyboardKeys.h"
#include "RuntimeState.h"
#include "keyboard_layout.h"

namespace zorv::player {
namespace {

// The runtime acts on a press within a frame or two; more than this means it missed the edge.
constexpr int PRESS_FRAMES = 8;
constexpr int RELEASE_FRAMES = 2;

}  // namespace

bool press(FrameRunner& runner, std::uint32_t buttons) {
    Emulator& emulator = runner.emulator;
    // Only a change in the count matters, not its size, so a wrap from 255 to 0 still registers as
    // an event.
    std::uint8_t events = readByte(emulator, H_BUTTON_EVENTS);
    setButtons(emulator, buttons);
    bool acted = false;
    for (int i = 0; i < PRESS_FRAMES && !acted && !outOfFrames(runner); ++i) {
        advanceFrame(runner);
        acted = readByte(emulator, H_BUTTON_EVENTS) != events;
    }
    setButtons(emulator, 0);
    // No budget check is needed here, since advanceFrame does nothing once the run has stopped.
    for (int i = 0; i < RELEASE_FRAMES; ++i) {
        advanceFrame(runner);
    }
    return acted;
}

void startProgram(FrameRunner& runner, int number) {
    Emulator& emulator = runner.emulator;
    while (runtimeState(emulator) == STATE_BOOTING && !outOfFrames(runner)) {
        advanceFrame(runner);
    }
    while (runtimeState(emulator) == STATE_MENU && !outOfFrames(runner)) {
        // The cursor counts from 0 and `number` from 1: for program 3 with the cursor at 0, the
        // presses are DOWN, DOWN, A.
        int cursor = readWord(emulator, H_MENU_CURSOR_HIGH, H_MENU_CURSOR);
        int target = number - 1;
        press(runner, cursor < target ? BUTTON_DOWN : cursor > target ? BUTTON_UP : BUTTON_A);
    }
}

namespace {

// Reads one more byte from a live input, when there is one and nothing is left to type.
void readLiveByte(Typist& typist) {
    if (typist.live == nullptr || typist.next < typist.input.size()) {
        return;
    }
    int byte = std::getc(typist.live);
    if (byte == EOF) {
        // Forgetting the stream makes the end final: later calls never read it again.
        typist.live = nullptr;
        return;
    }
    std::uint8_t value = static_cast<std::uint8_t>(byte);
    typist.input.push_back(value);
    typist.liveLineLength = lineLengthAfter(typist.liveLineLength, value);
    if (!isTypeable(value) || typist.liveLineLength > zorv::keyboard::LINE_ROOM) {
        // The byte was just appended, so the size is its 1-based position: 3 for the third byte. A
        // typeable byte is also refused when it makes the line longer than LINE_ROOM.
        typist.badByte = typist.input.size();
    }
}

}  // namespace

void pressTowardNextKey(FrameRunner& runner, Typist& typist) {
    readLiveByte(typist);
    if (typist.badByte != 0) {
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
    // Rows are settled before columns, one press per call. From row 0, column 3 to a key at row 2,
    // column 5 takes DOWN twice, RIGHT twice, then A.
    if (row != key.row) {
        press(runner, row < key.row ? BUTTON_DOWN : BUTTON_UP);
    } else if (column != key.column) {
        press(runner, column < key.column ? BUTTON_RIGHT : BUTTON_LEFT);
    } else if (press(runner, BUTTON_A)) {
        ++typist.next;
    }
}

}  // namespace zorv::player
