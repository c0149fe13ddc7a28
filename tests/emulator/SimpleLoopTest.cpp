// The runtime does a simple loop (only + - < > and their runs, back at its start cell, which changes
// by -1 or +1 a round) in one pass after its second round, and runs every other loop the plain way:
// the output must be the same either way. Each case prints the cells its loops touch, on the Game
// Boy and on the Game Boy Color, and expects what the tests' source interpreter prints on the
// model's tape (beef where the case types input). The edges: every round count, runs in the body,
// offsets past either end of the tape, of a whole tape and across the colour models' WRAM banks,
// bodies of every length and across a code bank, loops on the banked and within-bank pages.
#include <gtest/gtest.h>

#include "GameBoyModel.h"
#include "RomBuilds.h"
#include "SourceInterpreter.h"

namespace zorv::emulator {
namespace {

struct LoopCase {
    std::string name;
    std::string source;
    std::string input = "";  // typed; without it the program reads nothing
};

std::string plus(int count) {
    return repeat("+", count);
}

// Clears cells 0..width - 1 from cell 0 and comes back.
std::string cleared(int width) {
    return repeat("[-]>", width) + repeat("<", width);
}

// Prints cells 0..width - 1 and comes back to cell 0.
std::string printed(int width) {
    return repeat(".>", width) + repeat("<", width);
}

// `loop` run from cell 0 with value v there for each v, cells 1.. starting at 7, 0 and 200.
std::string fromEveryStart(const std::string& loop, std::initializer_list<int> starts) {
    std::string source;
    for (int v : starts) {
        source += cleared(4) + plus(v) + ">" + plus(7) + ">>" + plus(200) + "<<<" + loop + printed(4);
    }
    return source;
}

// A program written step by step, the pointer's cell kept: to() moves it.
struct Walk {
    std::string text;
    int at = 0;
    Walk& to(int cell) {
        text += cell > at ? repeat(">", cell - at) : repeat("<", at - cell);
        at = cell;
        return *this;
    }
    Walk& then(const std::string& more) {
        text += more;
        return *this;
    }
    // After a loop that moved the pointer (on the colour models' tape).
    Walk& movedBy(int cells) {
        at += cells;
        return *this;
    }
};

// A simple loop whose body is k cells long: each of cells 1..k gets +1 a round.
std::string bodyOfCells(int k) {
    return "[-" + repeat(">+", k) + repeat("<", k) + "]";
}

std::vector<LoopCase> loopCases() {
    std::string lengths;
    for (int k : {1, 2, 3, 7, 50, 300}) {
        lengths += cleared(k + 1) + plus(5) + bodyOfCells(k) + printed(k + 1);
    }
    // From cell 4,095 (bank 0's last on the colour models) into the window and back, from 8,191
    // into bank 2, from 12,000 4,096 cells either way, from 20,000 to cell 0.
    Walk banks;
    banks.to(4095).then(plus(20) + "[->+<]").to(4096).then("." + plus(30) + "[-<+>]").to(4095).then(".");
    banks.to(8191).then(plus(40) + "[->+<].").to(8192).then(".");
    banks.to(12000).then(plus(50) + "[-" + repeat(">", 4096) + "+" + repeat("<", 8192) + "++" + repeat(">", 4096) + "]");
    banks.to(16096).then(".").to(3904).then(".");
    banks.to(20000).then(plus(60) + "[-" + repeat("<", 20000) + "+++" + repeat(">", 20000) + "]").to(0).then(".");
    // On the colour models cells 12,000, 16,096 and 20,192 have one address in three WRAM banks: a
    // loop that moves 4,096 cells a round, with 7, 5 and 4 in them, is back at its address after a
    // round, one less, but not simple. So are cells 1,000, 1,256 and 1,512, a page apart, and
    // 1,000, 1,001 and 1,002, on every model.
    Walk sameAddress;
    for (int step : {4096, 256, 1}) {
        int first = step == 4096 ? 12000 : 1000;
        sameAddress.to(first + step).then(plus(5)).to(first + 2 * step).then(plus(4)).to(first);
        sameAddress.then(plus(7) + "[-" + repeat(">", step) + "]").movedBy(3 * step);
        sameAddress.to(first).then(".").to(first + step).then(".").to(first + 2 * step).then(".");
    }
    // The program spans banks 1 and 2: 16,382 one-byte instructions that leave the tape as it was
    // fill bank 1, the loops lie in bank 2. They run on the banked page, the nested ones on the
    // within-bank page.
    std::string spanning = repeat("+-", 8191) + fromEveryStart("[->+++<]", {1, 3, 10, 200}) +
                           plus(4) + "[>" + plus(10) + "[->+>++<<]" + ">[-]>[-]<<<-]>." + "<" + repeat(">", 5) +
                           plus(9) + "[-" + repeat("<", 300) + "+" + repeat(">", 300) + "]" + repeat("<", 300) + ".";
    // The loop's [ ends 4 bytes before bank 1's fill limit: its body's "-" and ">" lie in bank 1,
    // the rest after the bank switch in bank 2.
    std::string acrossCodeBanks = oneByteInstructions(16374) + plus(10) + "[->+>++<<]" + printed(3);
    // A loop from bank 1 into bank 2 around two loops there and a loop it skips: after them the
    // program is back in a loop that spans banks, whose jumps back must select bank 1.
    std::string aroundLoopsWithin = oneByteInstructions(16370) + plus(3) + "[" + repeat("+-", 6) + ">" + plus(2) +
                                    "[>" + plus(5) + "[->+<]<-]>>>>[>]<<<<<-]" + printed(3);
    return {
        {"counts_down_from_every_start", fromEveryStart("[->+++<]", {0, 1, 2, 3, 4, 5, 100, 254, 255})},
        {"counts_up_from_every_start", fromEveryStart("[+>+++>>-<<<]", {1, 2, 3, 127, 128, 253, 254, 255})},
        {"start_cell_changed_in_several_steps_or_by_a_run",
         fromEveryStart("[--+>+<]", {10}) + fromEveryStart("[" + plus(255) + ">++<]", {10}) +
             fromEveryStart("[" + repeat("-", 255) + ">++<]", {10}) + fromEveryStart("[->+<+->-<-+]", {10})},
        {"runs_in_the_body_times_the_rounds",
         plus(200) + "[->" + plus(37) + ">" + repeat("-", 201) + ">>>>" + plus(255) + "<" + repeat("-", 2) +
             "<<<<<]" + printed(7)},
        {"far_offsets",
         plus(50) + "[-" + repeat(">", 300) + "+" + repeat(">", 5000) + "++" + repeat("<", 5300) + "]" +
             repeat(">", 300) + "." + repeat(">", 5000) + "." + repeat("<", 5300) + "."},
        // 8,192 cells on is the start cell itself on the Game Boy (-2 a round there), another cell on
        // the colour models; 32,768 cells on is the start cell on both.
        {"offset_of_a_whole_tape",
         plus(6) + "[-" + repeat(">", 8192) + "-" + repeat("<", 8192) + "]." + repeat(">", 8192) + "." +
             repeat("<", 8192) + plus(6) + "[-" + repeat(">", 32768) + "-" + repeat("<", 32768) + "]."},
        {"past_the_left_end", plus(9) + "[-<+<+++>>]" + "<.<.>>." + ">" + plus(5) + "[-<<<+>>>]<<<.>>>."},
        {"past_the_right_end", "<" + plus(9) + "[->+>++<<]" + ".>.>.<<"},
        {"across_wram_banks", banks.text},
        {"same_address_another_bank_or_page_on", sameAddress.text},
        {"across_a_page_of_cells",
         repeat(">", 255) + plus(13) + "[->+<]" + ".>." + plus(14) + "[-<+>]" + ".<."},
        {"bodies_of_every_length", lengths + plus(5) + "[+]." + plus(9) + "[---]."},
        {"loops_that_are_not_simple",
         std::string("+++>+++>+++<<[>].<<[<].") + cleared(3) + plus(10) + "[-->+<]" + printed(2) + plus(10) +
             "[>+[-]++<-]" + printed(2) + plus(4) + "[>" + plus(33) + ".<-]" + cleared(2) + plus(6) +
             "[->+<[->+<]]" + printed(2) + cleared(3) + plus(5) + "[->+>[+]<<]" + printed(3) + plus(5) +
             "[->>+[-<+>]<<]" + printed(3)},
        {"the_second_round_ends_the_loop", "+++>+++<[>]" + printed(3) + cleared(3) + plus(254) + "[+>+<]" + printed(2)},
        {"input_in_a_loop_body", plus(4) + "[>,>+<<-]" + printed(3), "wxyz\n"},
        {"loops_in_a_program_across_banks", spanning},
        {"body_across_a_code_bank", acrossCodeBanks},
        {"loop_across_banks_around_loops_within_one", aroundLoopsWithin},
    };
}

struct ModelCase {
    LoopCase loop;
    player::ModelRow model;
};

std::vector<ModelCase> onEveryModel() {
    std::vector<ModelCase> cases;
    for (player::GameBoyModel model : {player::GameBoyModel::DMG, player::GameBoyModel::CGB}) {
        for (const LoopCase& loop : loopCases()) cases.push_back({loop, player::modelRow(model)});
    }
    return cases;
}

class SimpleLoopTest : public ::testing::TestWithParam<ModelCase> {};

TEST_P(SimpleLoopTest, PrintsWhatTheLoopsDoOneRoundAtATime) {
    const ModelCase& c = GetParam();
    ScratchDir directory;
    ASSERT_EQ(buildRom(directory.path, "test.gb", {{"loops.bf", c.loop.source}}).status, 0);
    ToolRun play = runTool(directory.path, binPath("zorvPlay"),
                           {"test.gb", "--max-frames", "20000", "--model", std::string(c.model.name)}, c.loop.input);
    EXPECT_EQ(play.status, 0) << play.err;
    std::string expected;
    if (c.loop.input.empty()) {
        test::SourceRun reference = test::runSource(c.loop.source, 100'000'000, c.model.runtimeModel);
        ASSERT_TRUE(reference.ended);
        expected = reference.output;
    } else {
        expected = runBeef(directory.path, c.loop.source, c.loop.input).out;
    }
    EXPECT_EQ(play.out, expected);
}

INSTANTIATE_TEST_SUITE_P(Loops, SimpleLoopTest, ::testing::ValuesIn(onEveryModel()),
                         [](const ::testing::TestParamInfo<ModelCase>& info) {
                             return info.param.loop.name + "_on_" + std::string(info.param.model.name);
                         });

}  // namespace
}  // namespace zorv::emulator
