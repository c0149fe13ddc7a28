// Playing the ROM as a person does: menu selection and typing on the on-screen keyboard.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <vector>

#include "FrameRunner.h"

namespace zorv::player {

// Holds `buttons` until the runtime counts a button event (or a few frames pass), then releases
// them and lets two frames pass so that the next press is a new edge. True when the runtime acted.
bool press(FrameRunner& runner, std::uint32_t buttons);

// Runs until the runtime has booted, then, if it shows the menu, moves the cursor to program
// `number` (1-based) and starts it. Returns once the program has started (or the budget is spent).
void startProgram(FrameRunner& runner, int number);

struct Typist {
    std::vector<std::uint8_t> input;  // the bytes read so far
    std::size_t next = 0;             // index of the next byte to type; past the end: end of input
    // A terminal is read a byte at a time as the program asks, so that a person can answer its
    // prompts; null when all of the input was read before the run.
    std::FILE* live = nullptr;
    std::size_t badByte = 0;          // 1-based position of an untypeable byte read live; 0: none
    std::size_t liveLineLength = 0;   // bytes read live since the last newline
};

// With the keyboard shown: one button press toward typing the next byte (a cursor move, the key
// itself, or START for a newline), or SELECT once every byte is typed, which hands the program
// what is typed of the line and then end of input. A live byte that cannot be typed (see
// firstUntypeable) sets badByte and presses nothing.
void pressTowardNextKey(FrameRunner& runner, Typist& typist);

}  // namespace zorv::player
