// The console after 1,800 lines: every row on the screen must hold just its own line. The row
// that scrolls in is cleared in one LCD window; a store that missed it would leave text from 32
// rows before. Lines of 20, 1 and 1 glyphs take turns, and 3 does not divide the map's 32 rows,
// so every map row gets long and short lines. On the Game Boy and, at double speed, on the Game Boy
// Color.
#include <gtest/gtest.h>

#include <cstdio>

#include "ConsoleScreen.h"
#include "FrameRunner.h"
#include "Models.h"
#include "OutputSink.h"
#include "RomBuilds.h"
#include "RuntimeState.h"

namespace zorv::emulator {
namespace {

using namespace zorv::player;

class ConsoleScroll : public ::testing::TestWithParam<GameBoyModel> {};

TEST_P(ConsoleScroll, EveryRowShowsOnlyItsOwnLine) {
    // Cells: 0 the letter, 1 a newline, 2 and 3 the counts (30 x 20 rounds of three lines).
    std::string source = repeat("+", 65) + ">" + repeat("+", 10) + ">" + repeat("+", 30) + "[>" + repeat("+", 20) +
                         "[<<<" + repeat(".", 20) + ">.<+.>.<+.>.<-->>>-]<-]";
    std::vector<std::string> lines;
    for (int round = 0; round < 600; ++round) {
        lines.insert(lines.end(), {std::string(CONSOLE_COLUMNS, 'A'), "B", "C"});
    }
    ScratchDir directory;
    ASSERT_EQ(buildRom(directory.path, "test.gb", {{"lines.bf", source}}).status, 0);
    Emulator emulator;
    ASSERT_EQ(startEmulator(emulator, test::readFile(directory.file("test.gb")), "test.gb", GetParam()), "");
    test::OutputSink sink;
    FrameRunner runner{.emulator = emulator, .output = sink.file, .maxFrames = 20000};
    while (runtimeState(emulator) != STATE_ENDED && !outOfFrames(runner)) {
        advanceFrame(runner);
    }
    ASSERT_EQ(runtimeState(emulator), STATE_ENDED);
    // The view of the last lines comes with the next frame.
    advanceFrame(runner);
    EXPECT_EQ(sink.text().size(), 600u * (21 + 2 + 2));
    // The last lines, "[end]" and the end screen's hint bar below it, in inverted tiles.
    for (int row = 0; row < CONSOLE_ROWS - 2; ++row) {
        EXPECT_EQ(consoleRow(emulator, row), lines[lines.size() - (CONSOLE_ROWS - 2) + row]) << "row " << row;
    }
    EXPECT_EQ(consoleRow(emulator, CONSOLE_ROWS - 2), "[end]");
    EXPECT_EQ(consoleRow(emulator, CONSOLE_ROWS - 1), inverted(" A: run it again    "));
    stopEmulator(emulator);
}

ON_EVERY_MODEL(ConsoleScroll);

}  // namespace
}  // namespace zorv::emulator
