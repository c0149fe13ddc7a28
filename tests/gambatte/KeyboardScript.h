// Button script lines that type text on the runtime's on-screen keyboard, the way a person would:
// the cursor (which stays where the last key was typed) moved row by row, then key by key, then A;
// START for a newline. Every change to how the keyboard is worked belongs here.
#pragma once

#include <string>

namespace zorv::gambatte {

// The script's first line of a keyboard wait: its top row of keys is on the screen.
std::string keyboardShownWait();

struct KeyboardCursor {
    int row = 0;
    int column = 0;
};

// The lines that type `text` (bytes 32..126 and newline) from `cursor`, which is moved along.
std::string typingSteps(const std::string& text, KeyboardCursor& cursor);

}  // namespace zorv::gambatte
