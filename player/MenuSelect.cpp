#include "MenuSelect.h"

#include "RuntimeState.h"

namespace zorv::player {
namespace {

// The runtime acts on a press within a frame or two; more than this means it missed the edge.
constexpr int PRESS_FRAMES = 8;
constexpr int RELEASE_FRAMES = 2;

}  // namespace

bool press(FrameRunner& runner, std::uint32_t buttons) {
    Emulator& emulator = runner.emulator;
    std::uint8_t events = readByte(emulator, H_BUTTON_EVENTS);
    setButtons(emulator, buttons);
    bool acted = false;
    for (int i = 0; i < PRESS_FRAMES && !acted && !runnerStopped(runner); ++i) {
        advanceFrame(runner);
        acted = readByte(emulator, H_BUTTON_EVENTS) != events;
    }
    setButtons(emulator, 0);
    for (int i = 0; i < RELEASE_FRAMES; ++i) {
        advanceFrame(runner);
    }
    return acted;
}

void startProgram(FrameRunner& runner, int number) {
    Emulator& emulator = runner.emulator;
    while (runtimeState(emulator) == STATE_BOOTING && !runnerStopped(runner)) {
        advanceFrame(runner);
    }
    while (runtimeState(emulator) == STATE_MENU && !runnerStopped(runner)) {
        int cursor = readWord(emulator, H_MENU_CURSOR_HIGH, H_MENU_CURSOR);
        int target = number - 1;
        if (cursor != target) {
            press(runner, cursor < target ? BUTTON_DOWN : BUTTON_UP);
        } else if (press(runner, BUTTON_A)) {
            // The menu took it; the program starts once its tape is clear, some frames later on a
            // colour model. A second A meanwhile would be a press the menu never sees.
            while (runtimeState(emulator) == STATE_MENU && !runnerStopped(runner)) {
                advanceFrame(runner);
            }
        }
    }
}

}  // namespace zorv::player
