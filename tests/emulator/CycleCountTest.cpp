// zorvPlay --cycles against a ROM whose cycle count is known instruction by instruction: a hand-made
// image that plays the runtime's part (state 2, then N one-cycle NOPs, then state 4) without
// interrupts, so that nothing but those instructions runs between the two state writes.
#include <gtest/gtest.h>

#include <cstdint>
#include <regex>

#include "RomBuilds.h"

namespace zorv::emulator {
namespace {

using Bytes = std::vector<std::uint8_t>;

// SM83 code: write `value` to the HRAM byte at 0xFF00 + `low` (ld a,n: 2 cycles; ldh [n],a: 3).
void storeHram(Bytes& code, std::uint8_t low, std::uint8_t value) {
    code.insert(code.end(), {0x3E, value, 0xE0, low});
}

// Writes a 32 KiB image: entry jump, the title ZORV, a one-program directory at 0x3000, and at
// 0x150 the code: two serial bytes, program number 1, state 2, `nops` NOPs, state 4, then a
// loop on itself. Between the end of the state-2 store and the end of the state-4 store lie
// the NOPs (1 cycle each) and the final ld and ldh (2 + 3 cycles).
Bytes calibrationImage(int nops) {
    Bytes image(0x8000, 0);
    const std::uint8_t entry[] = {0x00, 0xC3, 0x50, 0x01};  // nop; jp 0x0150
    std::copy(std::begin(entry), std::end(entry), image.begin() + 0x100);
    std::copy_n("ZORV", 4, image.begin() + 0x134);
    const std::uint8_t directory[] = {0x00, 0x00, 0x40, 0x00, 0x30, 0x07, 0x01, 'c', 'a', 'l', 0x00};
    std::copy(std::begin(directory), std::end(directory), image.begin() + 0x3000);
    Bytes code;
    for (std::uint8_t byte : {'o', 'k'}) {
        storeHram(code, 0x01, byte);  // SB
        storeHram(code, 0x02, 0x81);  // SC: start a transfer on the internal clock
    }
    storeHram(code, 0x81, 1);
    storeHram(code, 0x80, 2);
    code.insert(code.end(), nops, 0x00);
    storeHram(code, 0x80, 4);
    code.insert(code.end(), {0x18, 0xFE});  // jr to itself
    EXPECT_LT(0x150 + code.size(), 0x3000u);
    std::copy(code.begin(), code.end(), image.begin() + 0x150);
    return image;
}

TEST(CycleCount, CountsExactlyTheCyclesBetweenTheStartAndTheEnd) {
    for (int nops : {0, 1, 2, 1000, 11000}) {
        ScratchDir directory;
        Bytes image = calibrationImage(nops);
        writeFile(directory.path / "cal.gb", std::string(image.begin(), image.end()));
        ASSERT_EQ(runTool(directory.path, binPath("RGBFIX.EXE"), {"-q", "-v", "-b00", "cal.gb"}).status, 0);
        ToolRun run = runTool(directory.path, binPath("zorvPlay"), {"cal.gb", "--cycles", "--max-frames", "100"});
        EXPECT_EQ(run.status, 0) << run.err;
        EXPECT_EQ(run.out, "ok");
        EXPECT_EQ(run.err, "cycles: " + std::to_string(nops + 5) + "\n") << nops << " NOPs";
    }
}

// On the real runtime: the count comes on its own line, does not disturb the output, and grows
// with the work the program does.
TEST(CycleCount, RealProgramsReportTheirCount) {
    ScratchDir directory;
    std::string shortProgram = "++++++++[>++++++++<-]>+.";
    std::string longProgram = "++++++++[>++++++++<-]>+" + std::string(300, '>') + std::string(300, '<') + ".";
    std::int64_t counts[2] = {0, 0};
    int k = 0;
    for (const std::string& source : {shortProgram, longProgram}) {
        ASSERT_EQ(buildRom(directory.path, "test.gb", {{"p.bf", source}}).status, 0);
        ToolRun run = runTool(directory.path, binPath("zorvPlay"), {"test.gb", "--cycles", "--max-frames", "2000"});
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out, "A");
        std::smatch match;
        ASSERT_TRUE(std::regex_match(run.err, match, std::regex("cycles: ([0-9]+)\n"))) << run.err;
        counts[k++] = std::stoll(match[1]);
    }
    EXPECT_GT(counts[0], 0);
    EXPECT_GT(counts[1], counts[0]);
}

}  // namespace
}  // namespace zorv::emulator
