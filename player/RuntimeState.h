// The runtime's state interface in HRAM, which the player watches to know what the ROM is doing.
// The addresses (H_RUNTIME_STATE, H_MENU_CURSOR, ...), the states (STATE_*) and the tape come from
// runtime/RuntimeInterface.h; here are the player's helpers.
#pragma once

#include <cstdint>

#include "Emulator.h"
#include "RuntimeInterface.h"

namespace zorv::player {

using namespace zorv::runtime;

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
