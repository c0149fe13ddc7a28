// zorvPlay --cycles plays the frames of a program's start and end again to find their exact points;
// what the program prints must not change for it. Random programs that print up to their end, each
// played with and without the count and held against the source's reference run.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "Models.h"
#include "RomBuilds.h"
#include "SourceInterpreter.h"

namespace zorv::emulator {
namespace {

using player::GameBoyModel;

// Pieces that always end: each loop takes one from its own cell a turn and no other piece of it
// touches that cell.
constexpr const char* PIECES[] = {"+", "+", "-", ">", "<", ".", ".", "+++++", "[-]", "[>+<-]>", "[->++>+<<]"};

// A program of random pieces, then a stream of output to its last command, so that the frame of
// the end holds bytes on their way out of the link port.
std::string randomProgram(std::mt19937& random) {
    std::string program;
    int pieces = std::uniform_int_distribution<int>(0, 60)(random);
    for (int i = 0; i < pieces; ++i) {
        program += PIECES[std::uniform_int_distribution<std::size_t>(0, std::size(PIECES) - 1)(random)];
    }
    int tail = std::uniform_int_distribution<int>(10, 150)(random);
    for (int i = 0; i < tail; ++i) {
        program += ".+";
    }
    return program;
}

class CycleOutput : public ::testing::TestWithParam<GameBoyModel> {};

TEST_P(CycleOutput, RandomProgramsPrintTheSameWithAndWithoutTheCount) {
    const char* model = player::modelRow(GetParam()).name.data();
    // The first printed 9a 9c 9c in place of 9a 9b 9c with the count, on a Game Boy.
    std::vector<std::string> programs{repeat("+", 65) + repeat(">+<-", 31) + "+" + repeat(".+", 122)};
    std::mt19937 random(20250123);
    while (programs.size() < 16) {
        programs.push_back(randomProgram(random));
    }
    std::vector<NamedSource> sources;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        sources.push_back({.name = "p" + std::to_string(i) + ".bf", .text = programs[i]});
    }
    ScratchDir directory;
    ToolRun build = buildRom(directory.path, "random.gb", sources);
    ASSERT_EQ(build.status, 0) << build.out;
    for (std::size_t i = 0; i < programs.size(); ++i) {
        test::SourceRun reference = test::runSource(programs[i], 10'000'000, player::modelRow(GetParam()).runtimeModel);
        ASSERT_TRUE(reference.ended) << programs[i];
        std::vector<std::string> arguments{"random.gb", "--program", std::to_string(i + 1), "--model", model};
        ToolRun plain = runTool(directory.path, binPath("zorvPlay"), arguments);
        arguments.push_back("--cycles");
        ToolRun counted = runTool(directory.path, binPath("zorvPlay"), arguments);
        EXPECT_EQ(plain.status, 0) << plain.err;
        EXPECT_EQ(counted.status, 0) << counted.err;
        EXPECT_EQ(plain.out, reference.output) << "program " << i + 1 << ": " << programs[i];
        EXPECT_EQ(counted.out, reference.output) << "program " << i + 1 << " with --cycles: " << programs[i];
    }
}

ON_EVERY_MODEL(CycleOutput);

}  // namespace
}  // namespace zorv::emulator
