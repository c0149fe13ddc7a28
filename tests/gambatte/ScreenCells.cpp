#include "ScreenCells.h"

namespace zorv::gambatte {
namespace {

// Inverted tiles fold onto their plain ones: 194 % 128 = 66 gives "B". UNKNOWN_TILE is handled
// first because it is negative. The symbols take several bytes in UTF-8, so a row's length in
// bytes is not its number of columns.
std::string cellText(int tile) {
    if (tile == UNKNOWN_TILE) return "▒";
    int plain = tile % TILE_INVERTED;
    if (plain >= 32 && plain <= 126) return std::string(1, static_cast<char>(plain));
    switch (plain) {
    case 1: return "↵";
    case 2: return "␣";
    case 3: return "↑";
    case 4: return "↓";
    case 5: return "▮";
    case 127: return "▯";
    default: return " ";
    }
}

// A tile is 16 bytes, two per row: the low bits of the eight colours, then the high bits, with the
// leftmost pixel in bit 7. Low 0x80 and high 0x80 give a row of "30000000".
std::string lookOfTile(const std::uint8_t* tileData, int tile) {
    std::string look;
    for (int y = 0; y < 8; ++y) {
        std::uint8_t low = tileData[tile * 16 + y * 2];
        std::uint8_t high = tileData[tile * 16 + y * 2 + 1];
        for (int x = 7; x >= 0; --x) {
            look += static_cast<char>('0' + ((high >> x & 1) << 1 | (low >> x & 1)));
        }
    }
    return look;
}

}  // namespace

Shades shadesOf(const std::vector<std::uint8_t>& rgb) {
    Shades shades(rgb.size() / 3);
    for (std::size_t i = 0; i < shades.size(); ++i) {
        int brightness = (rgb[i * 3] * 299 + rgb[i * 3 + 1] * 587 + rgb[i * 3 + 2] * 114) / 1000;
        // Adding 127 rounds to the nearest step. Brightness 166 gives (498 + 127) / 255 = 2, so
        // shade 1; 0..42 becomes shade 3 and 213..255 shade 0.
        shades[i] = static_cast<std::uint8_t>(3 - (brightness * 3 + 127) / 255);
    }
    return shades;
}

TileSet readTileSet(const std::uint8_t* tileData) {
    std::vector<int> order;
    for (int base : {0, TILE_INVERTED}) {
        for (int tile = 32; tile <= 127; ++tile) order.push_back(base + tile);
        for (int tile = 1; tile <= 5; ++tile) order.push_back(base + tile);
    }
    for (int base : {0, TILE_INVERTED}) {
        order.push_back(base);
        for (int tile = 6; tile < 32; ++tile) order.push_back(base + tile);
    }
    TileSet set;
    // emplace keeps the first tile stored for a look, so the order above decides between
    // look-alikes: a blank cell reads as 32, not 0, and a solid inverted one as 160, not 128.
    for (int tile : order) set.tileByLook.emplace(lookOfTile(tileData, tile), tile);
    return set;
}

ScreenCells readCells(const Shades& screen, const TileSet& tiles) {
    ScreenCells cells;
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            std::string look;
            for (int y = 0; y < 8; ++y) {
                for (int x = 0; x < 8; ++x) {
                    std::size_t pixel = std::size_t(row * 8 + y) * SCREEN_WIDTH + column * 8 + x;
                    // A pixel beyond the end of the screen becomes '9', which no tile contains, so
                    // a short or empty screen gives unknown cells.
                    look += static_cast<char>('0' + (pixel < screen.size() ? screen[pixel] : 9));
                }
            }
            auto found = tiles.tileByLook.find(look);
            cells.tiles.push_back(found == tiles.tileByLook.end() ? UNKNOWN_TILE : found->second);
        }
    }
    return cells;
}

std::vector<std::string> rowTexts(const ScreenCells& cells) {
    std::vector<std::string> rows(SCREEN_ROWS);
    for (std::size_t i = 0; i < cells.tiles.size(); ++i) rows[i / SCREEN_COLUMNS] += cellText(cells.tiles[i]);
    return rows;
}

bool showsText(const ScreenCells& cells, const std::string& text) {
    for (const std::string& row : rowTexts(cells)) {
        // Text running over from one row to the next is not found, and an empty text is found in
        // the first row.
        if (row.find(text) != std::string::npos) return true;
    }
    return false;
}

std::string describeScreen(const ScreenCells& cells) {
    if (cells.tiles.size() != std::size_t{SCREEN_ROWS} * SCREEN_COLUMNS) return "(no screen)\n";
    std::string frame = "+" + std::string(SCREEN_COLUMNS, '-') + "+\n";
    std::string text = frame;
    std::vector<std::string> rows = rowTexts(cells);
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        text += "|" + rows[row] + "|\n";
        std::string marks;
        for (int column = 0; column < SCREEN_COLUMNS; ++column) {
            int tile = cells.tiles[std::size_t(row) * SCREEN_COLUMNS + column];
            // Marks come from the tile numbers, one per column, because the row's text no longer
            // tells inverted cells from plain ones.
            marks += tile >= TILE_INVERTED ? '^' : ' ';
        }
        std::size_t last = marks.find_last_of('^');
        if (last != std::string::npos) text += " " + marks.substr(0, last + 1) + "\n";
    }
    return text + frame;
}

}  // namespace zorv::gambatte
