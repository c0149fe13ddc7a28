// Random programs of the loops the runtime does in one pass, and of loops that look like them but are
// not simple: transfer loops to near and far cells, through both ends of the tape and across the
// colour models' WRAM banks, runs in their bodies, nested counted loops around them, scans; some
// after a straight stretch that puts the bank boundary somewhere among the loops. Each seed makes
// one program, played on the Game Boy and on the Game Boy Color and held against the tests' source
// interpreter on the model's tape; the program prints every cell it used.
#include <gtest/gtest.h>

#include <random>
#include <set>

#include "GameBoyModel.h"
#include "RomBuilds.h"
#include "RuntimeInterface.h"
#include "SourceInterpreter.h"

namespace zorv::emulator {
namespace {

constexpr long long STEP_LIMIT = 20'000'000;

class ProgramWriter {
public:
    explicit ProgramWriter(unsigned seed) : random_(seed) {}

    // A program of `segments` parts, then the value of every cell it used. One in three runs them
    // twice in a loop whose body begins with a straight stretch of 14,000 to 16,380 bytes: the loop
    // spans banks 1 and 2, and the bank boundary falls among the loops inside it.
    std::string program(int segments) {
        text_.clear();
        at_ = 0;
        used_.clear();
        bool spanning = chance(3);
        if (spanning) {
            to(OUTER);
            set(2);
            text_ += "[" + repeat("+-", pick(7000, 8190));
        }
        for (int i = 0; i < segments; ++i) segment(2);
        if (spanning) {
            to(OUTER);
            text_ += "-]";
        }
        for (int cell : used_) {
            to(cell);
            text_ += ".";
        }
        return text_;
    }

private:
    static constexpr int OUTER = -50;  // the counter of the loop around a spanning program
    std::mt19937 random_;
    std::string text_;
    int at_ = 0;              // the cell under the pointer, counted from cell 0 without wrapping
    std::set<int> used_;

    int pick(int low, int high) {
        return std::uniform_int_distribution<int>(low, high)(random_);
    }
    bool chance(int oneIn) {
        return pick(1, oneIn) == 1;
    }

    void to(int cell) {
        text_ += cell > at_ ? repeat(">", cell - at_) : repeat("<", at_ - cell);
        at_ = cell;
        used_.insert(cell);
    }
    void add(int amount) {
        amount = ((amount % 256) + 256) % 256;
        text_ += amount <= 128 ? repeat("+", amount) : repeat("-", 256 - amount);
    }
    void set(int value) {
        text_ += "[-]";
        add(value);
    }

    // A cell near cell 0 (on either side of it), near a WRAM bank's edge, or far.
    int someCell() {
        switch (pick(0, 4)) {
            case 0:
                return pick(-12, 40);
            case 1:
                return 4096 * pick(1, 7) + pick(-3, 3);
            case 2:
                return pick(-300, -200);
            case 3:
                return pick(1000, 1300);
            default:
                return pick(20000, 32767);
        }
    }
    // An offset from a loop's start cell: near, a page or a bank away, a whole tape or more.
    int someOffset() {
        int sign = chance(2) ? 1 : -1;
        switch (pick(0, 5)) {
            case 0:
            case 1:
                return sign * pick(1, 6);
            case 2:
                return sign * pick(250, 260);
            case 3:
                return sign * (4096 + pick(-2, 2));
            case 4:
                return sign * (runtime::TAPE_SIZE + pick(-1, 1));
            default:
                return sign * pick(9000, 30000);
        }
    }

    // The start cell's change in a round, as it is written in the body: -1 or +1 in one or more
    // steps, mostly; now and then -2 or +2, which is not simple.
    std::vector<int> startChanges() {
        int total = chance(8) ? (chance(2) ? 2 : -2) : (chance(3) ? 1 : -1);
        if (chance(3)) return {total};
        int first = pick(-255, 255);
        return {first, total - first};
    }

    void transferLoop() {
        int start = someCell();
        to(start);
        set(pick(0, 255));
        text_ += "[";
        std::vector<int> changes = startChanges();
        int targets = pick(1, 4);
        for (std::size_t i = 0; i < changes.size() || targets > 0; ++i) {
            if (i < changes.size()) {
                to(start);
                add(changes[i]);
            }
            if (targets-- > 0) {
                to(start + someOffset());
                add(pick(1, 255));
            }
        }
        // Now and then the body ends a cell, a page or a WRAM bank off: not simple, and it may
        // never end (then the writer tries another program).
        static constexpr int OFF[] = {1, -1, 256, -256, 4096, -4096};
        to(chance(8) ? start + OFF[pick(0, 5)] : start);
        used_.insert(start);
        text_ += "]";
        at_ = start;
    }

    void segment(int depth) {
        switch (pick(0, 5)) {
            case 0:
                to(someCell());
                set(pick(0, 255));
                return;
            case 1:
            case 2:
                transferLoop();
                return;
            case 3: {
                // A counted loop around a few others; its counter is a cell of its own.
                if (depth == 0) return transferLoop();
                int counter = pick(-40, -20);
                to(counter);
                set(pick(1, 4));
                text_ += "[";
                for (int i = pick(1, 3); i > 0; --i) segment(depth - 1);
                to(counter);
                text_ += "-]";
                return;
            }
            case 4: {
                // A scan over a run of nonzero cells to the zero after them.
                int start = pick(50, 60);
                int end = start + pick(2, 5);
                to(end);
                set(0);
                for (int cell = end - 1; cell >= start; --cell) {
                    to(cell);
                    set(pick(1, 9));
                }
                text_ += "[>]";
                at_ = end;
                return;
            }
            default:
                to(someCell());
                text_ += ".";
                return;
        }
    }
};

struct DifferentialCase {
    unsigned seed;
    player::ModelRow model;
};

std::vector<DifferentialCase> cases() {
    std::vector<DifferentialCase> all;
    for (player::GameBoyModel model : {player::GameBoyModel::DMG, player::GameBoyModel::CGB}) {
        for (unsigned seed = 1; seed <= 16; ++seed) all.push_back({seed, player::modelRow(model)});
    }
    return all;
}

class LoopDifferentialTest : public ::testing::TestWithParam<DifferentialCase> {};

TEST_P(LoopDifferentialTest, RandomLoopsPrintWhatTheSourceInterpreterPrints) {
    const DifferentialCase& c = GetParam();
    ProgramWriter writer(c.seed);
    std::string source;
    test::SourceRun reference;
    // The first of the seed's programs that ends on both models' tapes.
    runtime::Model other = c.model.runtimeModel == runtime::MODEL_DMG ? runtime::MODEL_CGB : runtime::MODEL_DMG;
    for (int attempt = 0; attempt < 50 && !reference.ended; ++attempt) {
        source = writer.program(12);
        reference = test::runSource(source, STEP_LIMIT, c.model.runtimeModel);
        if (reference.ended) reference.ended = test::runSource(source, STEP_LIMIT, other).ended;
    }
    ASSERT_TRUE(reference.ended) << "no program of seed " << c.seed << " ends";
    ScratchDir directory;
    ASSERT_EQ(buildRom(directory.path, "random.gb", {{"random.bf", source}}).status, 0);
    ToolRun play = runTool(directory.path, binPath("zorvPlay"),
                           {"random.gb", "--max-frames", "20000", "--model", std::string(c.model.name)});
    EXPECT_EQ(play.status, 0) << play.err;
    EXPECT_EQ(play.out, reference.output) << "seed " << c.seed << ":\n" << source;
}

INSTANTIATE_TEST_SUITE_P(Seeds, LoopDifferentialTest, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<DifferentialCase>& info) {
                             return "seed_" + std::to_string(info.param.seed) + "_on_" +
                                    std::string(info.param.model.name);
                         });

}  // namespace
}  // namespace zorv::emulator
