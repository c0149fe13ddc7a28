// Compiled images behave like their sources: random Brainfuck programs are compiled into one image,
// then each program's bytecode is run from its database entry, following jumps and bank switches
// through the image bytes, and its output is compared with a direct run of the source.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "CompiledImage.h"
#include "ImageInterpreter.h"
#include "SourceInterpreter.h"

namespace zorv {
namespace {

constexpr long STEP_LIMIT = 200000;

// A random balanced program; long runs and long straight stretches push code across banks.
std::string randomProgram(std::mt19937& random) {
    std::string program;
    int open = 0;
    int length = std::uniform_int_distribution<int>(0, 400)(random);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (int i = 0; i < length; ++i) {
        switch (pick(12)) {
            case 0:
                program += '>';
                break;
            case 1:
                program += '<';
                break;
            case 2:
                program += std::string(static_cast<std::size_t>(pick(600)), '+');
                break;
            case 3:
                program += std::string(static_cast<std::size_t>(pick(300)), '-');
                break;
            case 4:
                program += std::string(static_cast<std::size_t>(pick(520)), pick(2) ? '>' : '<');
                break;
            case 5:
                program += '.';
                break;
            case 6:
                program += "[-]";
                break;
            case 7:
                program += '[';
                ++open;
                break;
            case 8:
                if (open > 0) {
                    program += ']';
                    --open;
                }
                break;
            case 9:
                program += std::string(static_cast<std::size_t>(pick(3000)), '.');
                break;
            case 10:
                program += "-]";
                if (open > 0)
                    --open;
                else
                    program.insert(program.size() - 2, "[");
                break;
            default:
                program += '+';
                break;
        }
    }
    program += std::string(static_cast<std::size_t>(open), ']');
    return program;
}

TEST(ImageSemantics, RandomProgramsRunAsTheirSources) {
    std::mt19937 random(20261222);
    int compared = 0;
    std::size_t mostBanks = 0;
    for (int round = 0; round < 80; ++round) {
        std::vector<std::string> programs;
        int count = 1 + static_cast<int>(random() % 12);
        for (int p = 0; p < count; ++p) programs.push_back(randomProgram(random));

        const test::CompiledImage compiled = test::compileImage(programs);
        ASSERT_FALSE(HasFailure()) << "round " << round;
        mostBanks = std::max(mostBanks, compiled.code.banks.size());

        // On each model's tape: the programs wander far enough to wrap the Game Boy's.
        for (int p = 0; p < count; ++p) {
            runtime::Model model = p % 2 == 0 ? runtime::MODEL_DMG : runtime::MODEL_CGB;
            test::SourceRun expected = test::runSource(programs[static_cast<std::size_t>(p)], STEP_LIMIT, model);
            if (!expected.ended) continue;  // runs too long to compare
            // Generous: a run instruction stands for up to 255 source steps, but never takes more steps.
            test::ImageRun actual = test::interpretImage(compiled.rom, p, 2 * STEP_LIMIT, model);
            ASSERT_FALSE(actual.faulted) << actual.faultAt;
            ASSERT_TRUE(actual.ended) << "round " << round << " program " << p;
            ASSERT_EQ(actual.output, expected.output) << "round " << round << " program " << p;
            ++compared;
        }
    }
    // The generator must keep producing programs that end and code that spans banks, or the check
    // above proves little.
    EXPECT_GT(compared, 100);
    EXPECT_GE(mostBanks, 3u);
}

}  // namespace
}  // namespace zorv
