// Pressing the joypad as a person does, and picking a program in the runtime's menu with it.
#pragma once

#include <cstdint>

#include "FrameRunner.h"

namespace zorv::player {

// Holds `buttons` until the runtime counts a button event (or a few frames pass), then releases
// them and lets two frames pass so that the next press is a new edge. True when the runtime acted.
bool press(FrameRunner& runner, std::uint32_t buttons);

// Runs until the runtime has booted, then, if it shows the menu, moves the cursor to program
// `number` (1-based) and starts it. Returns once the program has started (or the run has stopped).
void startProgram(FrameRunner& runner, int number);

}  // namespace zorv::player
