// Steps that type text on the runtime's on-screen keyboard with zorvPlay's own planned presses
// (player/KeyboardPath), from the keyboard as it first shows: each byte waits for the keyboard,
// then its plan's frames are pressed one by one, START for a newline.
#pragma once

#include <string>

#include "GambattePlay.h"

namespace zorv::gambatte {

// A wait for the keyboard: its top row of keys is on the screen.
Step keyboardShownWait();

// The steps that type `text` (bytes 32..126 and newline); throws for a byte with no key.
Steps typingSteps(const std::string& text);

}  // namespace zorv::gambatte
