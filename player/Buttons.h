// The joypad's eight buttons, as bits of one mask in mGBA's numbering (setButtons takes them so).
#pragma once

#include <cstdint>

namespace zorv::player {

enum Button : std::uint32_t {
    BUTTON_A = 1u << 0,
    BUTTON_B = 1u << 1,
    BUTTON_SELECT = 1u << 2,
    BUTTON_START = 1u << 3,
    BUTTON_RIGHT = 1u << 4,
    BUTTON_LEFT = 1u << 5,
    BUTTON_UP = 1u << 6,
    BUTTON_DOWN = 1u << 7,
};

constexpr std::uint32_t ALL_BUTTONS = 0xFF;
constexpr std::uint32_t DIRECTION_BUTTONS = BUTTON_RIGHT | BUTTON_LEFT | BUTTON_UP | BUTTON_DOWN;

}  // namespace zorv::player
