// Compiled images behave like their sources: random Brainfuck programs are compiled into one image,
// then each program's bytecode is run from its database entry, following jumps and bank switches
// through the image bytes, and its output is compared with a direct run of the source.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "BufferFixture.h"
#include "ImageInterpreter.h"
#include "TestFiles.h"
#include "codegen/LoopJumps.h"
#include "codegen/Translate.h"
#include "rom/RomImage.h"
#include "source/SourceCheck.h"

namespace zorv {
namespace {

using test::Bytes;

constexpr int TAPE = test::RUNTIME_TAPE_CELLS;
constexpr long STEP_LIMIT = 200000;

struct Outcome {
    bool ended = false;
    std::string output;
};

// Runs Brainfuck source directly. Input is an endless supply of end-of-input (cell unchanged).
Outcome runSource(const std::string& source) {
    std::vector<std::size_t> partner(source.size());
    std::vector<std::size_t> open;
    for (std::size_t i = 0; i < source.size(); ++i) {
        if (source[i] == '[') open.push_back(i);
        if (source[i] == ']') {
            partner[i] = open.back();
            partner[open.back()] = i;
            open.pop_back();
        }
    }
    std::vector<std::uint8_t> tape(TAPE, 0);
    int cell = 0;
    Outcome outcome;
    long steps = 0;
    for (std::size_t pc = 0; pc < source.size(); ++pc) {
        if (++steps > STEP_LIMIT) return outcome;
        switch (source[pc]) {
            case '>': cell = (cell + 1) % TAPE; break;
            case '<': cell = (cell + TAPE - 1) % TAPE; break;
            case '+': ++tape[cell]; break;
            case '-': --tape[cell]; break;
            case '.': outcome.output += static_cast<char>(tape[cell]); break;
            case '[': if (tape[cell] == 0) pc = partner[pc]; break;
            case ']': if (tape[cell] != 0) pc = partner[pc]; break;
            default: break;
        }
    }
    outcome.ended = true;
    return outcome;
}

// A random balanced program; long runs and long straight stretches push code across banks.
std::string randomProgram(std::mt19937& random) {
    std::string program;
    int open = 0;
    int length = std::uniform_int_distribution<int>(0, 400)(random);
    auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    for (int i = 0; i < length; ++i) {
        switch (pick(12)) {
            case 0: program += '>'; break;
            case 1: program += '<'; break;
            case 2: program += std::string(static_cast<std::size_t>(pick(600)), '+'); break;
            case 3: program += std::string(static_cast<std::size_t>(pick(300)), '-'); break;
            case 4: program += std::string(static_cast<std::size_t>(pick(520)), pick(2) ? '>' : '<'); break;
            case 5: program += '.'; break;
            case 6: program += "[-]"; break;
            case 7: program += '['; ++open; break;
            case 8: if (open > 0) { program += ']'; --open; } break;
            case 9: program += std::string(static_cast<std::size_t>(pick(3000)), '.'); break;
            case 10: program += "-]"; if (open > 0) --open; else program.insert(program.size() - 2, "["); break;
            default: program += '+'; break;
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

        CodeImage image = makeCodeImage();
        FileDatabase database;
        for (const std::string& program : programs) {
            ByteBuffer source = test::bufferOf(program);
            checkBrackets(source, "random");
            rewriteClearLoops(source);
            addEntry(database, "p", static_cast<std::uint16_t>(BANK_WINDOW + lastBank(image).used),
                     lastBank(image).number);
            ASSERT_TRUE(translate(image, source));
        }
        resolveJumps(image);
        mostBanks = std::max(mostBanks, image.banks.size());
        test::ScratchDir dir;
        ByteBuffer head = test::bufferOf(std::string(HEAD_COPY_SIZE, '\0'));
        ASSERT_EQ(writeRomImage(dir.file("r.gb").c_str(), head, database, image), WriteResult::Written);
        Bytes rom = test::readFile(dir.file("r.gb"));

        for (int p = 0; p < count; ++p) {
            Outcome expected = runSource(programs[static_cast<std::size_t>(p)]);
            if (!expected.ended) continue;  // runs too long to compare
            // Generous: a run instruction stands for up to 255 source steps, but never takes more steps.
            test::ImageRun actual = test::interpretImage(rom, p, 2 * STEP_LIMIT);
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
