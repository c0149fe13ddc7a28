// The console as a person sees it, read back from the emulated background map: its tiles are
// the bytes' own numbers (0 blank, 127 the placeholder), and SCY says which map row is on top.
#pragma once

#include <string>

#include "Emulator.h"

namespace zorv::emulator {

constexpr int CONSOLE_ROWS = 18;
constexpr int CONSOLE_COLUMNS = 20;

// The glyphs of screen row `row`, blank tiles as spaces, trailing blanks cut.
inline std::string consoleRow(const player::Emulator& emulator, int row) {
    constexpr std::uint16_t MAP = 0x9800;
    constexpr std::uint16_t SCY = 0xFF42;
    constexpr int MAP_WIDTH = 32;
    constexpr int MAP_ROWS = 32;
    int mapRow = (player::readByte(emulator, SCY) / 8 + row) % MAP_ROWS;
    std::string text;
    for (int column = 0; column < CONSOLE_COLUMNS; ++column) {
        std::uint8_t tile = player::readByte(emulator, static_cast<std::uint16_t>(MAP + mapRow * MAP_WIDTH + column));
        text += tile == 0 ? ' ' : static_cast<char>(tile);
    }
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

// `text` as a hint bar shows it: each glyph's inverted tile.
inline std::string inverted(const std::string& text) {
    std::string tiles;
    for (char c : text) tiles += static_cast<char>(static_cast<unsigned char>(c) + 128);
    return tiles;
}

}  // namespace zorv::emulator
