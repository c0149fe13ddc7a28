// An image of more than 127 code banks whose program runs into bank 128 and beyond: fixed as MBC5,
// it must print the right text and end on both emulators.
#include <gtest/gtest.h>

#include "ScreenComparison.h"

namespace zorv::gambatte {
namespace {

using test::ToolRun;

// Filler instructions of one byte each, which the layout check tells apart: "><" pairs only inside
// loops that are skipped, "+-" pairs on the path that runs.
constexpr std::size_t BANK_INSTRUCTION_BYTES = 16382;
std::string skippedBytes(std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count / 2; ++i) bytes += "><";
    return bytes;
}
std::string executedBytes(std::size_t count) {
    std::string bytes;
    for (std::size_t i = 0; i < count / 2; ++i) bytes += "+-";
    return bytes;
}

// Runs into bank 128 and beyond every way a program can: a loop skipped from bank 1 into bank 127,
// a run from bank 127 across the bank switch into 128, a loop whose body spans banks 128 and 129
// (its ']' jumps back into 128), and a loop skipped from 129 into 134. Prints "ABCDEF" on the way.
std::string pastBank127() {
    const std::size_t bank = BANK_INSTRUCTION_BYTES;
    return "++++++++[>++++++++<-]>+."  // 'A' in cell 1
           ">[" +
           skippedBytes(126 * bank + 5000) +
           "]"  // cell 2 is 0: on in bank 127
           "<" +
           executedBytes(bank) +
           "+."  // 'B' in bank 128
           ">+++[<+.>" +
           executedBytes(bank + 100) +
           "-]"  // 'C' 'D' 'E'
           "[" +
           skippedBytes(5 * bank) +
           "]"                   // on in bank 134
           "<+.[-]++++++++++.";  // 'F', newline
}

TEST_P(CompareScreens, ImageOfMoreThan127BanksRunsIntoBank128AndBeyond) {
    build({{"far.bf", pastBank127()}});
    test::Bytes rom = test::readFile(directory.path / "test.gb");
    ASSERT_EQ(rom.size(), 256u * 16384u);
    EXPECT_EQ(rom[0x147], 0x19) << "an image of more than 127 code banks needs MBC5";
    // Where the filler starts each bank: the program runs through banks 128 and 129 only.
    const std::pair<std::size_t, char> layout[] = {{126, '>'}, {127, '>'}, {128, '+'},
                                                   {129, '+'}, {130, '>'}, {134, '>'}};
    for (const auto& [bank, filler] : layout) {
        std::uint8_t first = rom[bank * 16384];
        bool ran = first == 0x08 || first == 0x0D;      // OP_INC, OP_DEC
        bool skipped = first == 0x00 || first == 0x04;  // OP_RIGHT, OP_LEFT
        EXPECT_TRUE(filler == '+' ? ran : skipped) << "bank " << bank << " starts with " << int(first);
    }
    ToolRun mgba = playOnMgba({});
    EXPECT_EQ(mgba.status, 0) << mgba.err;
    EXPECT_EQ(mgba.out, "ABCDEF\n");
    BothScreens screens = afterMgba(END_SCREEN);
    EXPECT_TRUE(shows(screens.gambatte, {"ABCDEF", "[end]"}));
    EXPECT_TRUE(sameScreens(screens));
}

}  // namespace
}  // namespace zorv::gambatte
