// Reading a screen back into tiles, on a made-up tile set drawn in a palette of greens (the shades
// must come from brightness, not from one emulator's colours).
#include <gtest/gtest.h>

#include <algorithm>

#include "ScreenCells.h"

namespace zorv::gambatte {
namespace {

// Shade 0..3 to a green of falling brightness.
constexpr std::uint8_t GREENS[4][3] = {{224, 248, 208}, {136, 192, 112}, {52, 104, 86}, {8, 24, 32}};

struct Drawing {
    std::vector<std::uint8_t> tileData = std::vector<std::uint8_t>(TILE_DATA_SIZE, 0);
    std::vector<std::uint8_t> rgb = std::vector<std::uint8_t>(SCREEN_WIDTH * SCREEN_HEIGHT * 3, 0);

    // Tile `tile` gets pixel colours from `colourOf(x, y)`, and inverted at tile + 128.
    template <typename Colour>
    void defineTile(int tile, Colour colourOf) {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                int colour = colourOf(x, y);
                for (int copy : {tile, tile + 128}) {
                    int c = copy == tile ? colour : 3 - colour;
                    tileData[copy * 16 + y * 2] |= static_cast<std::uint8_t>((c & 1) << (7 - x));
                    tileData[copy * 16 + y * 2 + 1] |= static_cast<std::uint8_t>((c >> 1) << (7 - x));
                }
            }
        }
    }

    void draw(int row, int column, int tile) {
        for (int y = 0; y < 8; ++y) {
            for (int x = 0; x < 8; ++x) {
                int low = tileData[tile * 16 + y * 2] >> (7 - x) & 1;
                int high = tileData[tile * 16 + y * 2 + 1] >> (7 - x) & 1;
                std::size_t pixel = std::size_t(row * 8 + y) * SCREEN_WIDTH + column * 8 + x;
                std::copy_n(GREENS[high << 1 | low], 3, &rgb[pixel * 3]);
            }
        }
    }
};

TEST(ScreenCells, CellsReadAsTheTilesDrawnWithLookAlikesNamedByTheirCharacter) {
    Drawing d;
    for (int tile : {0, 32}) d.defineTile(tile, [](int, int) { return 0; });  // two blank tiles
    d.defineTile('A', [](int x, int y) { return (x + y) % 4; });
    d.defineTile('B', [](int x, int) { return x < 4 ? 3 : 1; });
    d.defineTile(1, [](int x, int y) { return x == y ? 3 : 0; });  // the newline key
    d.defineTile(4, [](int x, int y) { return x + y == 7 ? 3 : 0; });  // the hints' down arrow
    for (int row = 0; row < SCREEN_ROWS; ++row) {
        for (int column = 0; column < SCREEN_COLUMNS; ++column) d.draw(row, column, 0);
    }
    d.draw(0, 0, 'A');
    d.draw(0, 1, 'B' + 128);
    d.draw(0, 2, 'A');
    d.draw(5, 18, 4);
    d.draw(5, 19, 1);
    d.draw(17, 0, 128);  // an inverted blank: the keyboard cursor on the space key
    d.rgb[(3 * 8 * SCREEN_WIDTH + 4 * 8) * 3] = 0;  // one dark pixel: no tile looks like it

    ScreenCells cells = readCells(shadesOf(d.rgb), readTileSet(d.tileData.data()));
    ASSERT_EQ(cells.tiles.size(), 360u);
    EXPECT_EQ(cells.tiles[0], 'A');
    EXPECT_EQ(cells.tiles[1], 'B' + 128);
    EXPECT_EQ(cells.tiles[3 * 20 + 4], UNKNOWN_TILE);
    EXPECT_EQ(cells.tiles[17 * 20], ' ' + 128);
    EXPECT_EQ(cells.tiles[20], ' ');

    std::vector<std::string> rows = rowTexts(cells);
    EXPECT_EQ(rows[0], "ABA                 ");
    EXPECT_EQ(rows[3], "    ▒               ");
    EXPECT_EQ(rows[5], "                  ↓↵");
    EXPECT_TRUE(showsText(cells, "BA "));
    EXPECT_FALSE(showsText(cells, "AB A"));
    std::string described = describeScreen(cells);
    EXPECT_NE(described.find("|ABA                 |\n  ^\n"), std::string::npos) << described;
    EXPECT_NE(described.find("|                    |\n ^\n+"), std::string::npos) << described;
}

}  // namespace
}  // namespace zorv::gambatte
