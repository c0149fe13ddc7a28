// A program whose code lies in one bank runs on the handler page whose loop jumps ignore banks,
// wherever it lies in a ROM of several banks: it takes the same cycles as alone in a ROM of one
// bank, give or take the check at its start. On the page for programs that span banks each of
// its 69,000 jumps back would take 8 M-cycles more.
#include <gtest/gtest.h>

#include "RomBuilds.h"

namespace zorv::emulator {
namespace {

// Three nested counting loops, 64 x 64 x 16 rounds, then "A" out of the first cell (zero again).
const std::string LOOPS = "++++++++[>++++++++<-]>[>++++++++[>++++++++<-]>[>++++++++++++++++[>+<-]<-]<<-]<" +
                          std::string(65, '+') + ".";
constexpr long long JUMPS_BACK = 64LL * 64 * 16;
constexpr long long BANKED_EXTRA_PER_JUMP = 8;

// The cycles differ by the start-up check that picks the page (about 110 M-cycles with a next
// program, 17 an instruction walked for the last one) and by where in a frame the program starts:
// its one glyph waits for the beam to leave the glyph's row, and "[end]"'s hint bar for the view
// to be shown, up to a frame (17,556 M-cycles), still far below the banked page's extra cost.
constexpr long long START_UP_ALLOWANCE = 17556;

struct Layout {
    std::string name;
    std::vector<NamedSource> sources;  // LOOPS is "loops.bf" among them
};

std::vector<Layout> layouts() {
    NamedSource loops{"loops.bf", LOOPS};
    // 16381 one-byte instructions and OP_END fill bank 1 to its last two bytes, so the next
    // program's entry is a bank switch to bank 2.
    NamedSource bankFiller{"filler.bf", oneByteInstructions(16381)};
    NamedSource acrossBanks{"across.bf", repeat("+>", 10000)};
    NamedSource after{"after.bf", "+."};
    return {
        {"last_program_entered_by_a_bank_switch", {bankFiller, loops}},
        {"between_programs_in_bank_2", {acrossBanks, loops, after}},
        {"first_of_two_in_bank_1", {loops, acrossBanks}},
    };
}

TEST(HandlerPage, OneBankProgramsInSeveralBanksCostWhatTheyCostAlone) {
    ScratchDir directory;
    ASSERT_EQ(buildRom(directory.path, "alone.gb", {{"loops.bf", LOOPS}}).status, 0);
    CountedRun alone = playCounted(directory.path, "alone.gb", {});
    ASSERT_EQ(alone.run.status, 0) << alone.run.err;
    ASSERT_EQ(alone.run.out, "A");
    for (const Layout& layout : layouts()) {
        ASSERT_EQ(buildRom(directory.path, "several.gb", layout.sources).status, 0);
        EXPECT_GE(readText(directory.path / "several.gb").size(), 3u * 0x4000) << layout.name << ": one code bank";
        CountedRun several = playCounted(directory.path, "several.gb", {"--program", "loops.bf"});
        ASSERT_EQ(several.run.status, 0) << layout.name << ": " << several.run.err;
        EXPECT_EQ(several.run.out, "A") << layout.name;
        EXPECT_NEAR(several.cycles, alone.cycles, START_UP_ALLOWANCE)
            << layout.name << ": on the banked page it would take about "
            << alone.cycles + JUMPS_BACK * BANKED_EXTRA_PER_JUMP;
    }
}

}  // namespace
}  // namespace zorv::emulator
