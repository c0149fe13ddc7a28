// One run of a checked ROM: the emulator starts, the program is picked in the menu and played to
// its end with its input typed as it asks, and the screen is saved when asked.
#pragma once

#include <cstdint>
#include <vector>

#include "FrameRunner.h"
#include "PlayerOptions.h"
#include "Typing.h"

namespace zorv::player {

// Runs the started program to its end (or until the run stops), typing the input whenever the
// keyboard is shown, and stops where the keyboard shows once the end of input has been typed;
// the frames spent typing count in typist.frames.
void playToEnd(FrameRunner& runner, Typist& typist);

// Plays program `number` (1-based) of `rom`, the bytes of options.romPath; returns the exit status
// (see Failure.h) after printing the message that goes with it.
int play(const PlayerOptions& options, std::vector<std::uint8_t> rom, Typist& typist, int number);

}  // namespace zorv::player
