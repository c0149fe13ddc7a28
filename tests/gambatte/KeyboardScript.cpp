#include "KeyboardScript.h"

#include <stdexcept>
#include <vector>

#include "KeyboardLayout.h"
#include "KeyboardPath.h"

namespace zorv::gambatte {

Step keyboardShownWait() {
    // The first row as the screen shows it: its keys (one column each) with the gaps between them.
    std::string top;
    for (int key = 0; key < keyboard::ROW_LENGTH[0]; ++key) {
        top.resize(static_cast<std::size_t>(keyboard::KEY_COLUMN[0][key]), ' ');
        top += static_cast<char>(keyboard::KEYS[0][key]);
    }
    return waitFor(top);
}

Steps typingSteps(const std::string& text) {
    std::vector<std::vector<std::uint32_t>> plans = player::planText(text);
    Steps steps;
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (plans[i].empty()) {
            throw std::invalid_argument("no key types byte " + std::to_string(static_cast<unsigned char>(text[i])));
        }
        steps.push_back(keyboardShownWait());
        // Every press is let go before the next, so a frame with nothing held has no step.
        for (std::uint32_t buttons : plans[i]) {
            if (buttons != 0) steps.push_back(press(buttons));
        }
    }
    return steps;
}

}  // namespace zorv::gambatte
