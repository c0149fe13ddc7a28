// zorvPlay --cycles against a ROM whose cycle count is known instruction by instruction: a hand-made
// image that plays the runtime's part (state "running", then N one-cycle NOPs, then state "ended") without
// interrupts, so that nothing but those instructions runs between the two state writes; on every model,
// at either speed of the colour models. The M-cycles are the same everywhere, the emulated time follows
// the speed.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>

#include "CartridgeHeader.h"
#include "RomBuilds.h"
#include "RuntimeInterface.h"
#include "codegen/CodeBanks.h"
#include "rom/FileDatabase.h"

namespace zorv::emulator {
namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t SERIAL_DATA = 0xFF01;     // SB
constexpr std::uint16_t SERIAL_CONTROL = 0xFF02;  // SC
constexpr std::uint8_t SERIAL_START_INTERNAL = 0x81;
constexpr std::uint16_t JOYPAD = 0xFF00;        // P1
constexpr std::uint16_t SPEED_SWITCH = 0xFF4D;  // KEY1 on the colour models
constexpr std::size_t COLOUR_FLAG = 0x143;      // 0x80: the cartridge runs on every model
// M-cycles a second: the CPU's 4,194,304 clocks, 4 an M-cycle, twice as many at double speed.
constexpr double M_CYCLES_PER_SECOND = 1'048'576.0;

// What zorvPlay prints for a run of `cycles` M-cycles at the given speed.
std::string countLines(long long cycles, bool doubleSpeed) {
    char seconds[32];
    std::snprintf(seconds, sizeof seconds, "%.6f", cycles / M_CYCLES_PER_SECOND / (doubleSpeed ? 2 : 1));
    return "cycles: " + std::to_string(cycles) + "\nseconds: " + seconds + "\n";
}

struct Machine {
    const char* model;  // zorvPlay's --model
    bool doubleSpeed;   // the image switches to double speed before its start
};
constexpr Machine MACHINES[] = {{"dmg", false}, {"cgb", false}, {"cgb", true}, {"agb", true}};

// SM83 code: write `value` to the byte at `address` in 0xFF00..0xFFFF (ld a,n: 2 cycles;
// ldh [n],a: 3).
void storeHigh(Bytes& code, std::uint16_t address, std::uint8_t value) {
    code.insert(code.end(), {0x3E, value, 0xE0, static_cast<std::uint8_t>(address & 0xFF)});
}

// The database of one program named "cal" at the start of bank 1, as zorvBuild's writer makes it.
Bytes calibrationDatabase() {
    FileDatabase database;
    addEntry(database, "cal", BANK_WINDOW, 1);
    return test::capture([&](std::FILE* out) { write(database, out); });
}

// A 32 KiB image: entry jump, the title ZORV, a one-program database, and `code` at 0x150.
Bytes imageWithCode(const Bytes& code) {
    Bytes image(0x8000, 0);
    const std::uint8_t entry[] = {0x00, 0xC3, 0x50, 0x01};  // nop; jp 0x0150
    std::copy(std::begin(entry), std::end(entry), image.begin() + 0x100);
    std::copy_n("ZORV", 4, image.begin() + fixer::TITLE_ADDRESS);
    image[COLOUR_FLAG] = 0x80;
    Bytes database = calibrationDatabase();
    std::copy(database.begin(), database.end(), image.begin() + DATABASE_BASE);
    EXPECT_LT(0x150 + code.size(), DATABASE_BASE);
    std::copy(code.begin(), code.end(), image.begin() + 0x150);
    return image;
}

// Writes `image` as cal.gb in `directory`, fixed as zorvBuild fixes its images.
void writeFixed(const ScratchDir& directory, const Bytes& image) {
    writeFile(directory.path / "cal.gb", std::string(image.begin(), image.end()));
    ASSERT_EQ(runTool(directory.path, binPath("RGBFIX.EXE"), {"-q", "-v", "-b00", "cal.gb"}).status, 0);
}

// The image's code: with `doubleSpeed` the speed switch (no interrupt enabled, no joypad line
// selected, KEY1 armed, STOP), two serial bytes, program number 1, state "running", `nops` NOPs,
// state "ended", then a loop on itself. Between the end of the first state store and the end of
// the second lie the NOPs (1 cycle each) and the final ld and ldh (2 + 3 cycles).
Bytes calibrationImage(int nops, bool doubleSpeed) {
    Bytes code;
    if (doubleSpeed) {
        storeHigh(code, JOYPAD, 0x30);
        storeHigh(code, SPEED_SWITCH, 1);
        code.insert(code.end(), {0x10, 0x00});  // stop
    }
    for (std::uint8_t byte : {'o', 'k'}) {
        storeHigh(code, SERIAL_DATA, byte);
        storeHigh(code, SERIAL_CONTROL, SERIAL_START_INTERNAL);
    }
    storeHigh(code, runtime::H_PROGRAM_NUMBER, 1);
    storeHigh(code, runtime::H_RUNTIME_STATE, runtime::STATE_RUNNING);
    code.insert(code.end(), nops, 0x00);
    storeHigh(code, runtime::H_RUNTIME_STATE, runtime::STATE_ENDED);
    code.insert(code.end(), {0x18, 0xFE});  // jr to itself
    return imageWithCode(code);
}

TEST(CycleCount, CountsExactlyTheCyclesBetweenTheStartAndTheEnd) {
    for (const Machine& machine : MACHINES) {
        for (int nops : {0, 1, 2, 1000, 11000}) {
            ScratchDir directory;
            writeFixed(directory, calibrationImage(nops, machine.doubleSpeed));
            ToolRun run = runTool(directory.path, binPath("zorvPlay"),
                                  {"cal.gb", "--cycles", "--max-frames", "100", "--model", machine.model});
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out, "ok");
            EXPECT_EQ(run.err, countLines(nops + 5, machine.doubleSpeed))
                << nops << " NOPs on " << machine.model << (machine.doubleSpeed ? " at double speed" : "");
        }
    }
}

// SM83 code: wait until LY (0xFF44) is `line` (ldh a,[n]; cp n; jr nz back to the ldh).
void waitForLine(Bytes& code, std::uint8_t line) {
    code.insert(code.end(), {0xF0, 0x44, 0xFE, line, 0x20, 0xFA});
}

// Waits past the next frame boundary, where mGBA ends a frame: the start of line 144.
void waitPastFrameEnd(Bytes& code) {
    waitForLine(code, 143);
    waitForLine(code, 145);
}

// The program starts, and two frames later writes a byte to SB; the next frame, the frame of the
// end, starts its transfer and sends a second byte.
Bytes byteAcrossAFrameImage() {
    Bytes code;
    storeHigh(code, runtime::H_PROGRAM_NUMBER, 1);
    storeHigh(code, runtime::H_RUNTIME_STATE, runtime::STATE_RUNNING);
    waitPastFrameEnd(code);
    waitPastFrameEnd(code);
    storeHigh(code, SERIAL_DATA, 'a');
    waitPastFrameEnd(code);
    storeHigh(code, SERIAL_CONTROL, SERIAL_START_INTERNAL);
    code.insert(code.end(), {0xF0, 0x02, 0xCB, 0x7F, 0x20, 0xFA});  // until the transfer is done
    storeHigh(code, SERIAL_DATA, 'b');
    storeHigh(code, SERIAL_CONTROL, SERIAL_START_INTERNAL);
    storeHigh(code, runtime::H_RUNTIME_STATE, runtime::STATE_ENDED);
    code.insert(code.end(), {0x18, 0xFE});
    return imageWithCode(code);
}

ToolRun playImage(const ScratchDir& directory, const char* model, bool counted, long maxFrames) {
    std::vector<std::string> arguments{"cal.gb", "--max-frames", std::to_string(maxFrames), "--model", model};
    if (counted) arguments.push_back("--cycles");
    return runTool(directory.path, binPath("zorvPlay"), arguments);
}

// The counted run plays the frames of the start and the end again from their start; there the
// first byte is still the one in SB. Both come out as written, as without the count.
TEST(CycleCount, AByteWrittenBeforeTheFrameOfTheEndIsSentAsWritten) {
    ScratchDir directory;
    writeFixed(directory, byteAcrossAFrameImage());
    for (const char* model : {"dmg", "cgb"}) {
        for (bool counted : {false, true}) {
            ToolRun run = playImage(directory, model, counted, 100);
            EXPECT_EQ(run.status, 0) << run.err;
            EXPECT_EQ(run.out, "ab") << model << (counted ? " with --cycles" : "");
        }
    }
}

// Frames played again are not counted twice: the least budget the program ends in is the same.
TEST(CycleCount, TheFrameBudgetIsTheSameWithTheCount) {
    ScratchDir directory;
    writeFixed(directory, byteAcrossAFrameImage());
    for (const char* model : {"dmg", "cgb"}) {
        long least[2] = {0, 0};
        for (bool counted : {false, true}) {
            for (long frames = 1; frames <= 30 && least[counted] == 0; ++frames) {
                if (playImage(directory, model, counted, frames).status == 0) least[counted] = frames;
            }
        }
        EXPECT_GT(least[0], 3) << model;
        EXPECT_EQ(least[1], least[0]) << model;
    }
}

// On the real runtime: the count comes on its own line, does not disturb the output, and grows
// with the work the program does. The runtime runs at double speed on the colour models: the
// emulated time of its M-cycles tells.
TEST(CycleCount, RealProgramsReportTheirCount) {
    ScratchDir directory;
    std::string shortProgram = "++++++++[>++++++++<-]>+.";
    // 600 instructions more ("+-" never folds), far more than the end screen's LCD waits vary.
    std::string longProgram = "++++++++[>++++++++<-]>+";
    for (int i = 0; i < 300; ++i) longProgram += "+-";
    longProgram += ".";
    for (const Machine& machine : {MACHINES[0], MACHINES[2], MACHINES[3]}) {
        long long counts[2] = {0, 0};
        int k = 0;
        for (const std::string& source : {shortProgram, longProgram}) {
            ASSERT_EQ(buildRom(directory.path, "test.gb", {{"p.bf", source}}).status, 0);
            CountedRun counted =
                playCounted(directory.path, "test.gb", {"--max-frames", "2000", "--model", machine.model});
            EXPECT_EQ(counted.run.status, 0);
            EXPECT_EQ(counted.run.out, "A");
            ASSERT_GT(counted.cycles, 0) << counted.run.err;
            EXPECT_EQ(counted.run.err, countLines(counted.cycles, machine.doubleSpeed)) << machine.model;
            counts[k++] = counted.cycles;
        }
        EXPECT_GT(counts[1], counts[0]) << machine.model;
    }
}

// The count ends where the program does, after the runtime has sent its last byte; the frame of
// the end is run again from a snapshot taken while bytes are still on their way out, and they
// must get out after it too. Output lengths that end at different points of a transfer.
TEST(CycleCount, ProgramsWhoseEndWaitsForTheSerialPortReportTheirCount) {
    ScratchDir directory;
    // The serial port takes 1,024 M-cycles a byte on the DMG's clock, 32 on the colour models' fast
    // one (at either speed), and the end waits for the last.
    const std::pair<const char*, long long> transfers[] = {{"dmg", 1024}, {"cgb", 32}};
    for (const auto& [model, cyclesPerByte] : transfers) {
        for (int bytes : {14, 40, 100, 101, 300}) {
            std::string source = "++++++++[>++++++++<-]>+" + std::string(bytes, '.');
            ASSERT_EQ(buildRom(directory.path, "test.gb", {{"p.bf", source}}).status, 0);
            CountedRun counted = playCounted(directory.path, "test.gb", {"--max-frames", "2000", "--model", model});
            EXPECT_EQ(counted.run.status, 0) << bytes << " bytes: " << counted.run.err;
            EXPECT_EQ(counted.run.out, std::string(bytes, 'A'));
            EXPECT_GE(counted.cycles, cyclesPerByte * bytes) << bytes << " bytes on " << model;
            // Behind the console the fast clock keeps up: the end does not wait for the slow one.
            if (cyclesPerByte < 1024) {
                EXPECT_LT(counted.cycles, 1024LL * bytes) << bytes << " bytes on " << model;
            }
        }
    }
}

}  // namespace
}  // namespace zorv::emulator
