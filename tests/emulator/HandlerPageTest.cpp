// A program whose code lies in one bank runs on the handler page whose loop jumps ignore banks,
// wherever it lies in a ROM of several banks: it takes the same cycles as alone in a ROM of one
// bank, give or take the check at its start. On the page for programs that span banks each of its
// 1,000 skipped loops would take 8 M-cycles more.
#include <gtest/gtest.h>

#include "RomBuilds.h"

namespace zorv::emulator {
namespace {

// 1,000 loops skipped (9,000 bytes of code), three nested counting loops, 64 x 64 x 16 rounds,
// then "A" out of the first cell (zero again).
const std::string LOOPS = repeat("[>]", 1000) +
                          "++++++++[>++++++++<-]>[>++++++++[>++++++++<-]>[>++++++++++++++++[>+<-]<-]<<-]<" +
                          std::string(65, '+') + ".";
constexpr long long SKIPS = 1000;
constexpr long long BANKED_EXTRA_PER_SKIP = 8;

// The cycles differ by the start-up check that picks the page (about 100 M-cycles) and by where in
// a frame the program starts (its one glyph and "[end]" wait for other LCD windows).
constexpr long long START_UP_ALLOWANCE = 1000;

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
    NamedSource secondFiller{"filler2.bf", oneByteInstructions(16381)};
    return {
        // The image is padded with a bank of zeros after bank 2.
        {"last_program_entered_by_a_bank_switch", {bankFiller, loops}},
        // Banks 1 to 3 make a ROM of 64 KiB: no bank follows.
        {"last_program_in_the_last_bank", {bankFiller, secondFiller, loops}},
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
            << alone.cycles + SKIPS * BANKED_EXTRA_PER_SKIP;
    }
}

}  // namespace
}  // namespace zorv::emulator
