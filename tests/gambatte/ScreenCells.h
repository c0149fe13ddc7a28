// Reading a Game Boy screen back as text: each 8x8 cell of the 20 x 18 grid matched against the
// tiles the runtime loaded into VRAM (0 blank, 1..4 symbols of the keyboard and the hints, 5 the
// caret, 32..126 the characters, 127 the placeholder, 128..255 the same inverted for the keyboard
// cursor and the hint bars). Works on the pixels of any
// emulator: colours are first reduced to the four DMG shades, so palettes do not matter.
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace zorv::gambatte {

constexpr int SCREEN_WIDTH = 160;
constexpr int SCREEN_HEIGHT = 144;
constexpr int SCREEN_COLUMNS = 20;
constexpr int SCREEN_ROWS = 18;
constexpr std::uint16_t VRAM_START = 0x8000;
constexpr std::size_t TILE_DATA_SIZE = 256 * 16;  // tiles 0..255 at 0x8000..0x8FFF
constexpr int UNKNOWN_TILE = -1;
constexpr int TILE_INVERTED = 128;  // added to a tile's number for its inverted copy

// Shade per pixel, 0 white .. 3 black, row by row.
using Shades = std::vector<std::uint8_t>;

// Shades of an RGB screen (3 bytes a pixel): each colour's brightness, to the nearest of four steps.
Shades shadesOf(const std::vector<std::uint8_t>& rgb);

// The tiles by their look: 64 shades (palette 0xE4, colour n is shade n) to tile number. Tiles that
// look alike (every blank one, for example) are known by the one a reader would name: a character
// before a symbol, plain before inverted, the space before tile 0.
struct TileSet {
    std::map<std::string, int> tileByLook;
};

TileSet readTileSet(const std::uint8_t* tileData);

// The tile in each cell, row by row, or UNKNOWN_TILE for a cell that shows no tile.
struct ScreenCells {
    std::vector<int> tiles;
};

ScreenCells readCells(const Shades& screen, const TileSet& tiles);

// Each row as text: a character per cell (inverted ones as the plain character), the symbols of
// the keys and the hints (newline, space, up, down), the caret, placeholder and unknown cells as
// "↵", "␣", "↑", "↓", "▮", "▯" and "▒".
std::vector<std::string> rowTexts(const ScreenCells& cells);

// True when some row holds `text`.
bool showsText(const ScreenCells& cells, const std::string& text);

// The screen framed, for messages: each row between bars, and below a row with inverted cells a
// line that marks them with '^'.
std::string describeScreen(const ScreenCells& cells);

}  // namespace zorv::gambatte
