// Every frame whole: the screen read back after each frame of gambatte, while the console scrolls
// as fast as it can, while the menu's selection moves over its pages and while the keyboard comes
// and goes. A frame drawn across a change of the scroll, the window or a tile shows cells that are
// no tile of the font (half one row, half the next), or rows out of their order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Buttons.h"
#include "KeyboardLayout.h"
#include "KeyboardScript.h"
#include "ScreenComparison.h"

namespace zorv::gambatte {
namespace {

using player::BUTTON_A;
using player::BUTTON_DOWN;
using player::BUTTON_RIGHT;
using player::BUTTON_START;
using player::BUTTON_UP;

// The frames a run showed that were not whole, and the first of them as it looked. The log starts
// with the first frame whose every cell is a tile: the frames before it show the boot's logo.
struct FrameLog {
    bool started = false;
    long frames = 0;
    long broken = 0;
    std::string first;
};

// A watch that notes each frame for which `fault` names something wrong.
template <typename Fault>
FrameWatch noting(FrameLog& log, Fault fault) {
    return [&log, fault](const ScreenCells& cells, long frame) {
        bool unknown = std::count(cells.tiles.begin(), cells.tiles.end(), UNKNOWN_TILE) > 0;
        log.started = log.started || !unknown;
        if (!log.started) return;
        ++log.frames;
        std::string why = unknown ? std::string("a cell that is no tile") : fault(cells);
        if (why.empty()) return;
        if (log.broken++ == 0) log.first = "frame " + std::to_string(frame) + ": " + why + "\n" + describeScreen(cells);
    };
}

testing::AssertionResult allWhole(const FrameLog& log) {
    if (log.frames > 0 && log.broken == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << log.broken << " of " << log.frames << " frames not whole; the first, "
                                       << log.first;
}

int tileAt(const ScreenCells& cells, int row, int column) {
    return cells.tiles[static_cast<std::size_t>(row * SCREEN_COLUMNS + column)];
}

std::string trimmed(std::string text) {
    return text.substr(0, text.find_last_not_of(' ') + 1);
}

class WholeFrames : public testing::TestWithParam<Machine> {
protected:
    test::ScratchDir directory;

    void build(const std::vector<emulator::NamedSource>& sources) {
        test::ToolRun run = emulator::buildRom(directory.path, "test.gb", sources);
        ASSERT_EQ(run.status, 0) << run.out;
    }

    void play(const Steps& steps, const FrameWatch& watch) {
        GambatteRun run = playOnGambatte(directory.path / "test.gb", steps, GetParam(), watch);
        ASSERT_EQ(run.error, "");
        ASSERT_TRUE(run.finished) << run.stopped;
    }
};

// 250 lines of the alphabet, each wrapped into two rows, as fast as the console takes them: every
// row one of the two halves, the halves in turn, nothing under a blank row; then the end screen.
TEST_P(WholeFrames, WhileTheConsoleScrolls) {
    const std::string halves[] = {"ABCDEFGHIJKLMNOPQRST", "UVWXYZ"};
    const std::string ending[] = {"[end]", " A: run it again"};
    build({{"abc.bf", ">" + std::string(10, '+') + "<" + std::string(250, '+') + "[>>" + std::string(65, '+') + ">" +
                          std::string(26, '+') + "[<.+>-]<[-]<.<-]"}});
    FrameLog log;
    play({waitFor("[end]"), frames(8)}, noting(log, [&](const ScreenCells& cells) -> std::string {
             int previous = -1;  // the kind of the row above: -1 blank, 0 or 1 a half, 2 or 3 the end
             for (int row = 0; row < SCREEN_ROWS; ++row) {
                 std::string text = trimmed(rowTexts(cells)[static_cast<std::size_t>(row)]);
                 int kind = -1;
                 for (int k = 0; k < 4 && kind < 0 && !text.empty(); ++k) {
                     const std::string& whole = k < 2 ? halves[k] : ending[k - 2];
                     if (whole.starts_with(text)) kind = k;
                 }
                 std::string where = "row " + std::to_string(row);
                 if (!text.empty() && kind < 0) return where + " shows no part of a line";
                 if (kind >= 0 && previous == -1 && row > 0) return where + " comes below a blank row";
                 if (kind >= 0 && kind < 2 && kind == previous) return where + " repeats the half above it";
                 previous = kind;
             }
             return "";
         }));
    EXPECT_TRUE(allWhole(log));
}

// 25 programs: the cursor goes down to the last one, the page scrolling, and back up to the first.
// Every frame shows the two bars, one selection (its whole row) and the names in their order.
TEST_P(WholeFrames, WhileTheMenuSelectionMoves) {
    std::vector<emulator::NamedSource> programs;
    for (int k = 10; k < 35; ++k) programs.push_back({"p" + std::to_string(k) + ".bf", "+."});
    build(programs);
    FrameLog log;
    bool shown = false;  // the blank frames of the boot come before the menu
    play({waitFor("p10.bf"), press(BUTTON_DOWN, 24), press(BUTTON_UP, 24)},
         noting(log, [&shown](const ScreenCells& cells) -> std::string {
             shown = shown || showsText(cells, "p10.bf");
             if (!shown) return "";
             std::vector<std::string> rows = rowTexts(cells);
             int selections = 0;
             int lastNumber = 0;
             for (int row = 0; row < SCREEN_ROWS; ++row) {
                 int inverted = 0;
                 for (int column = 0; column < SCREEN_COLUMNS; ++column) {
                     inverted += tileAt(cells, row, column) >= TILE_INVERTED;
                 }
                 std::string where = "row " + std::to_string(row);
                 bool bar = row == 0 || row == SCREEN_ROWS - 1;
                 if (inverted != 0 && inverted != SCREEN_COLUMNS) return where + " is inverted in part";
                 if (bar && inverted == 0) return where + " has lost its bar";
                 if (bar || rows[row].empty()) continue;
                 selections += inverted != 0;
                 if ((inverted != 0) != rows[row].starts_with(">")) return where + ": the mark and the bar differ";
                 int number = rows[row].size() > 2 && rows[row][1] == 'p' ? std::atoi(rows[row].c_str() + 2) : 0;
                 if (number == 0 || (lastNumber != 0 && number != lastNumber + 1)) {
                     return where + " is out of the names' order";
                 }
                 lastNumber = number;
             }
             return selections == 1 ? "" : std::to_string(selections) + " selections";
         }));
    EXPECT_TRUE(allWhole(log));
}

// Lines typed on the keyboard, each after 20 lines of output: each time the keyboard comes, the
// view moves up so the cursor's row stays above it, and back down when the line ends; the cursor
// key goes round the layout, over the wide keys too. Every frame shows one key marked, whole.
TEST_P(WholeFrames, WhileTheKeyboardComesAndGoes) {
    build({{"echo.bf", ">" + std::string(107, '+') + ">" + std::string(10, '+') + "<<+[>>>" + std::string(20, '+') +
                           "[<<.>.>-]>,.[-]<<<<]"}});
    constexpr int FIRST_KEY_ROW = SCREEN_ROWS - keyboard::ROW_COUNT;
    Steps line = {keyboardShownWait(), press(BUTTON_RIGHT, 3), press(BUTTON_DOWN, 9), press(BUTTON_A),
                  press(BUTTON_START)};
    FrameLog log;
    play(line + line + line + line + line, noting(log, [](const ScreenCells& cells) -> std::string {
             if (!showsText(cells, "A B C D E F G H I J")) return "";
             std::vector<int> marked;
             for (int row = FIRST_KEY_ROW; row < SCREEN_ROWS; ++row) {
                 for (int column = 0; column < SCREEN_COLUMNS; ++column) {
                     if (tileAt(cells, row, column) >= TILE_INVERTED) marked.push_back(row * SCREEN_COLUMNS + column);
                 }
             }
             bool oneKey = !marked.empty() && marked.back() - marked.front() + 1 == static_cast<int>(marked.size()) &&
                           (marked.size() == 1 || marked.size() == 3);
             return oneKey ? "" : std::to_string(marked.size()) + " cells marked on the keys";
         }));
    EXPECT_TRUE(allWhole(log));
}

ON_BOTH_MACHINES(WholeFrames);

}  // namespace
}  // namespace zorv::gambatte
