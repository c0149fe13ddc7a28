// zorv_key_plan TEXT: the frames in which zorvPlay's planner presses buttons to type TEXT on the
// runtime's keyboard, from the keyboard as it first shows; one line a frame, its buttons joined by
// '+', an empty line for a frame with every button up. For the page test, which presses the same
// buttons on the computer's keys. Status 2 for a byte the keyboard has no key for.
#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "KeyboardPath.h"

namespace {

using namespace zorv::player;

constexpr std::pair<Button, const char*> NAMES[] = {
    {BUTTON_A, "A"},         {BUTTON_B, "B"},       {BUTTON_SELECT, "SELECT"}, {BUTTON_START, "START"},
    {BUTTON_RIGHT, "RIGHT"}, {BUTTON_LEFT, "LEFT"}, {BUTTON_UP, "UP"},         {BUTTON_DOWN, "DOWN"},
};

std::string namesOf(std::uint32_t buttons) {
    std::string names;
    for (const auto& [button, name] : NAMES) {
        if (buttons & button) names += (names.empty() ? "" : "+") + std::string(name);
    }
    return names;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fputs("usage: zorv_key_plan TEXT\n", stderr);
        return 2;
    }
    std::string text = argv[1];
    std::vector<std::vector<std::uint32_t>> plans = planText(text);
    for (std::size_t i = 0; i < plans.size(); ++i) {
        if (plans[i].empty()) {
            std::fprintf(stderr, "zorv_key_plan: no key types byte %zu (value %d)\n", i + 1,
                         static_cast<unsigned char>(text[i]));
            return 2;
        }
        for (std::uint32_t buttons : plans[i]) std::printf("%s\n", namesOf(buttons).c_str());
    }
    return 0;
}
