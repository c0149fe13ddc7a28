// Typing the program's input on the runtime's on-screen keyboard, a key at a time.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "FrameRunner.h"

namespace zorv::player {

struct Typist {
    std::vector<std::uint8_t> input{};  // the bytes read so far
    std::size_t next = 0;               // index of the next byte to type; past the end: end of input
    // A terminal is read a byte at a time as the program asks, so that a person can answer its
    // prompts; null when all of the input was read before the run.
    std::FILE* live = nullptr;
    std::string problem{};  // why typing stopped: a live byte that cannot be typed, or a failed read
    std::size_t liveLineLength = 0;  // bytes read live since the last newline
    long frames = 0;                 // frames run while typing (the keyboard shown)
};

// With the keyboard shown: one button press toward typing the next byte (a cursor move, the key
// itself, or START for a newline), or SELECT once every byte is typed, which hands the program
// what is typed of the line and then end of input. A live byte that cannot be typed (see
// firstUntypeable), or a live read that fails, sets `problem` and presses nothing.
void pressTowardNextKey(FrameRunner& runner, Typist& typist);

// The message for input byte `index` (0-based) of value `byte`, which the keyboard has no key for.
std::string untypeableMessage(std::size_t index, std::uint8_t byte);

}  // namespace zorv::player
