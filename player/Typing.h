// Typing the program's input on the runtime's on-screen keyboard, a frame at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "Buttons.h"
#include "FrameRunner.h"

namespace zorv::player {

struct Typist {
    // The bytes to type, checked and with CR LF joined: all of the input, or the line read live.
    std::vector<std::uint8_t> input{};
    std::size_t next = 0;  // index of the next byte to type; past the end: end of input
    // A pipe or a terminal is read a line at a time as the program asks, so that a person can
    // answer its prompts and an endless stream is no burden; null when all of the input was read
    // before the run, or once the live input has ended.
    std::FILE* live = nullptr;
    std::string liveName{};      // the live input in messages: "from standard input", "'in.txt'"
    std::uint64_t liveRead = 0;  // bytes read live before the current line, for the messages
    std::string problem{};       // why typing stopped: a live line that cannot be typed, or a failed read
    long frames = 0;             // frames run while typing (the keyboard shown)
    // The buttons down at the runtime's last poll of the keyboard. At first every one, as the
    // menu's last press may still count as held.
    std::uint32_t held = ALL_BUTTONS;
    std::vector<std::uint32_t> plan{};  // the buttons of each frame that types the next byte
    std::size_t step = 0;               // the plan's next frame
    long recoveries = 0;                // times the runtime did not act as planned
    bool endTyped = false;              // SELECT has handed over the end of the input: nothing is left
};

// With the keyboard shown: runs one frame of typing the next byte (a cursor move, the key itself,
// START for a newline, or a release before a button pressed again), or of SELECT once every byte
// is typed, which hands the program what is typed of the line and then end of input. Every frame
// is checked against the runtime's button events and cursor; when the runtime did not act as
// planned, the buttons are released for a while and the byte is planned anew, unless the runtime
// took its last press meanwhile: a key, START or SELECT taken late has typed its byte, which is
// never typed twice. A live line that cannot be typed (see firstUntypeable), or a live read that
// fails, sets `problem` and runs nothing.
void typeFrame(FrameRunner& runner, Typist& typist);

// The message for input byte `index` (0-based) of value `byte`, which the keyboard has no key for.
std::string untypeableMessage(std::uint64_t index, std::uint8_t byte);

}  // namespace zorv::player
