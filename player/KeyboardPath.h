// The fastest way to type a key on the runtime's on-screen keyboard, frame by frame.
//
// The runtime polls the joypad once a frame and acts on the buttons that went down since its last
// poll, so a button pressed in two frames in a row counts once, while a different button in the
// next frame is a new press. A takes the key under the cursor (and leaves any direction pressed
// with it unused). Directions move the cursor: up or down first (up when both), then left or right
// (left when both), so that one vertical and one horizontal press move it diagonally. Left and
// right wrap within the row; up and down wrap between the rows and clamp the column to the new
// row's length.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "Buttons.h"
#include "KeyboardKeys.h"

namespace zorv::player {

// The cursor after the runtime acts on the newly pressed directions in `pressed`.
KeyPosition moveCursor(KeyPosition cursor, std::uint32_t pressed);

// The buttons to hold in each frame, one mask a frame, to type the key at `target` with the
// cursor at `from` and the buttons `held` down at the runtime's last poll: the fewest frames
// there are. The last frame holds A alone; each frame before holds only buttons it presses anew,
// since a button kept down can only stop the next press of it. Empty for a position off the
// keyboard.
std::vector<std::uint32_t> planKeyPress(KeyPosition from, std::uint32_t held, KeyPosition target);

// A button of the edit line (START, SELECT): pressed anew, so released for a frame first when it
// was down at the last poll.
std::vector<std::uint32_t> planLineButton(std::uint32_t held, std::uint32_t button);

// The frames that type `byte`: planKeyPress to its key, or START for a newline. Empty for a byte
// the keyboard has no key for.
std::vector<std::uint32_t> planByte(KeyPosition cursor, std::uint32_t held, std::uint8_t byte);

// The frames that type each byte of `text` in turn, from the keyboard as it first shows (the cursor
// on the first key, nothing held), the cursor left where each key was typed: one plan a byte, the
// way zorvPlay types it. A byte the keyboard has no key for gets an empty plan.
std::vector<std::vector<std::uint32_t>> planText(std::string_view text);

}  // namespace zorv::player
