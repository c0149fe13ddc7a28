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

}  // namespace zorv::player
