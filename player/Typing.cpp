#include "Typing.h"

#include <cerrno>
#include <cstring>

#include "KeyboardKeys.h"
#include "KeyboardLayout.h"
#include "KeyboardPath.h"
#include "RuntimeState.h"

namespace zorv::player {
namespace {

// After the runtime missed a planned press: frames with every button up, so that its next poll
// surely sees them released.
constexpr int RECOVERY_FRAMES = 2;

// Reads the next line from a live input, when there is one and nothing is left to type: up to its
// newline, or to its end, or to as many bytes as a line may hold with a CR LF (a line that has not
// ended there cannot be typed). The whole line is checked before a byte of it is typed.
void readLiveLine(Typist& typist) {
    if (typist.live == nullptr || typist.next < typist.input.size()) {
        return;
    }
    typist.input.clear();
    typist.next = 0;
    int byte = 0;
    while (typist.input.size() < zorv::keyboard::LINE_ROOM + 2 && (byte = std::getc(typist.live)) != EOF) {
        typist.input.push_back(static_cast<std::uint8_t>(byte));
        if (byte == zorv::keyboard::KEY_NEWLINE) {
            break;
        }
    }
    if (byte == EOF) {
        if (std::ferror(typist.live)) {
            typist.problem = "cannot read the input " + typist.liveName + ": " + std::strerror(errno);
            return;
        }
        typist.live = nullptr;
    }
    std::size_t bad = firstUntypeable(typist.input);
    if (bad < typist.input.size()) {
        typist.problem = untypeableMessage(typist.liveRead + bad, typist.input[bad]);
        return;
    }
    typist.liveRead += typist.input.size();
    joinLineEnds(typist.input);
}

KeyPosition runtimeCursor(const Emulator& emulator) {
    return KeyPosition{.row = readByte(emulator, H_KEYBOARD_ROW), .column = readByte(emulator, H_KEYBOARD_COLUMN)};
}

std::vector<std::uint32_t> planNextByte(const Emulator& emulator, const Typist& typist) {
    if (typist.next >= typist.input.size()) {
        return planLineButton(typist.held, BUTTON_SELECT);
    }
    return planByte(runtimeCursor(emulator), typist.held, typist.input[typist.next]);
}

// The plan's last press has been taken: its byte is typed, or the end of input handed over.
void byteTyped(Typist& typist) {
    if (typist.next < typist.input.size()) {
        ++typist.next;
    } else {
        typist.endTyped = true;
    }
    typist.plan.clear();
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
    readLiveLine(typist);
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
    bool last = typist.step + 1 == typist.plan.size();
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
        // A press seen only in the frames after its own was taken all the same, only late. A move
        // is planned on from where the cursor stands; the last press (A on the key, START or
        // SELECT) has typed its byte, and pressing it again would type another.
        bool tookLate = !acted && pressed != 0 && readByte(emulator, H_BUTTON_EVENTS) != events;
        if (tookLate && last) {
            byteTyped(typist);
        }
        return;
    }
    if (++typist.step == typist.plan.size()) {
        byteTyped(typist);
        // The program runs on after START or SELECT; no button stays down meanwhile.
        setButtons(emulator, 0);
    }
}

std::string untypeableMessage(std::uint64_t index, std::uint8_t byte) {
    return "input byte " + std::to_string(index + 1) + " (value " + std::to_string(byte) +
           ") cannot be typed on the keyboard (only 32..126 and newline, at most " +
           std::to_string(zorv::keyboard::LINE_ROOM) + " bytes a line)";
}

}  // namespace zorv::player
