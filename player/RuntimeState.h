// The runtime's state interface in HRAM, which the player watches to know what the ROM is doing.
#pragma once

#include <cstdint>

#include "Emulator.h"

namespace zorv::player {

constexpr std::uint16_t H_RUNTIME_STATE = 0xFF80;
constexpr std::uint16_t H_PROGRAM_NUMBER = 0xFF81;
constexpr std::uint16_t H_MENU_CURSOR = 0xFF82;
constexpr std::uint16_t H_KEYBOARD_ROW = 0xFF83;
constexpr std::uint16_t H_KEYBOARD_COLUMN = 0xFF84;
constexpr std::uint16_t H_BUTTON_EVENTS = 0xFF85;
// A database holds up to 584 programs: the high bytes of the menu cursor and program number.
constexpr std::uint16_t H_MENU_CURSOR_HIGH = 0xFF89;
constexpr std::uint16_t H_PROGRAM_NUMBER_HIGH = 0xFF92;

enum RuntimeState : std::uint8_t {
    STATE_BOOTING = 0,
    STATE_MENU = 1,
    STATE_RUNNING = 2,
    STATE_WAITING_FOR_INPUT = 3,
    STATE_ENDED = 4,
};

inline std::uint8_t runtimeState(const Emulator& emulator) {
    return readByte(emulator, H_RUNTIME_STATE);
}

inline int readWord(const Emulator& emulator, std::uint16_t high, std::uint16_t low) {
    return readByte(emulator, high) << 8 | readByte(emulator, low);
}

// Running, waiting for input or ended: the program has been started.
inline bool hasStarted(std::uint8_t state) {
    return state >= STATE_RUNNING && state <= STATE_ENDED;
}

}  // namespace zorv::player
