// zorv_cycles_until ROM PROGRAM ADDRESS: the M-cycles from the start of the ROM's program number
// PROGRAM (the runtime's state becoming "running") until the CPU first reaches ADDRESS
// (hexadecimal), counted instruction by instruction. Given the address of the runtime's
// ProgramEnd, it measures the program's own work, without the wait for the serial port that comes
// before "[end]", and without the end screen, whose LCD waits depend on where in a frame it comes.
// zorv_cycles_until ROM PROGRAM ADDRESS FROM TO: the same, and on a second line the M-cycles of
// that count spent in the interrupt handler at FROM..TO (hexadecimal, TO excluded; the vector's
// jump to it and the interrupt's dispatch included) and how many times it ran.
#include <mgba/core/core.h>

#include <cstdio>
#include <cstdlib>

#include "Emulator.h"
#include "FrameRunner.h"
#include "MenuSelect.h"
#include "RomFile.h"
#include "RuntimeState.h"

using namespace zorv::player;
using zorv::tools::readRomFile;

namespace {

constexpr long long STEP_LIMIT = 2'000'000'000LL;

std::uint16_t programCounter(const Emulator& emulator) {
    std::uint16_t pc = 0;
    emulator.core->readRegister(emulator.core, "pc", &pc);
    return pc;
}

// Brings the runtime to the instruction that makes program `number` run: the menu's cursor is
// moved with the player's presses, the A that starts it is held while single steps find the start.
bool startExactly(Emulator& emulator, int number) {
    std::FILE* sink = std::fopen("/dev/null", "wb");
    FrameRunner runner{.emulator = emulator, .output = sink, .maxFrames = 100000, .countCycles = false, .frames = 0,
                       .cycles = {}, .bytesPassedOn = 0, .snapshot = {}};
    while (runtimeState(emulator) == STATE_BOOTING) {
        stepInstruction(emulator);
    }
    while (runtimeState(emulator) == STATE_MENU && !outOfFrames(runner)) {
        int cursor = readWord(emulator, H_MENU_CURSOR_HIGH, H_MENU_CURSOR);
        if (cursor == number - 1) {
            setButtons(emulator, BUTTON_A);
            for (long long steps = 0; !hasStarted(runtimeState(emulator)) && steps < STEP_LIMIT; ++steps) {
                stepInstruction(emulator);
            }
            setButtons(emulator, 0);
        } else {
            press(runner, cursor < number - 1 ? BUTTON_DOWN : BUTTON_UP);
        }
    }
    std::fclose(sink);
    return hasStarted(runtimeState(emulator));
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4 && argc != 6) {
        std::fprintf(stderr, "usage: zorv_cycles_until ROM PROGRAM ADDRESS [FROM TO]\n");
        return 2;
    }
    int number = std::atoi(argv[2]);
    auto address = static_cast<std::uint16_t>(std::strtoul(argv[3], nullptr, 16));
    bool handlerApart = argc == 6;
    auto handlerFrom = handlerApart ? static_cast<std::uint16_t>(std::strtoul(argv[4], nullptr, 16)) : 0;
    auto handlerTo = handlerApart ? static_cast<std::uint16_t>(std::strtoul(argv[5], nullptr, 16)) : 0;
    Emulator emulator;
    std::vector<std::uint8_t> rom;
    std::string error = readRomFile(argv[1], rom);
    if (error.empty()) {
        error = startEmulator(emulator, std::move(rom), argv[1]);
    }
    if (!error.empty()) {
        std::fprintf(stderr, "zorv_cycles_until: %s\n", error.c_str());
        return 2;
    }
    if (!startExactly(emulator, number)) {
        std::fprintf(stderr, "zorv_cycles_until: program %d did not start\n", number);
        return 1;
    }
    long long units = 0;
    long long handlerUnits = 0;
    long long handlerRuns = 0;
    long long steps = 0;
    // The handler's vector holds a jump to it (joypad.s), taken right after the dispatch.
    constexpr std::uint16_t VECTOR_JUMP_END = 0x0040 + 3;
    while (programCounter(emulator) != address && ++steps < STEP_LIMIT) {
        std::uint16_t pc = programCounter(emulator);
        std::int32_t before = clockNow(emulator);
        stepInstruction(emulator);
        long long took = clockUnitsBetween(before, clockNow(emulator));
        units += took;
        if (!handlerApart) {
            continue;
        }
        bool inHandler = (pc >= handlerFrom && pc < handlerTo) || (pc >= 0x0040 && pc < VECTOR_JUMP_END);
        if (programCounter(emulator) == 0x0040 && !inHandler) {
            ++handlerRuns;  // this step's cycles are the dispatch
            handlerUnits += took;
        } else if (inHandler) {
            handlerUnits += took;
        }
    }
    stopEmulator(emulator);
    if (steps >= STEP_LIMIT) {
        std::fprintf(stderr, "zorv_cycles_until: 0x%04X not reached\n", address);
        return 1;
    }
    std::printf("%lld\n", units / TIMING_UNITS_PER_M_CYCLE);
    if (handlerApart) {
        std::printf("%lld %lld\n", handlerUnits / TIMING_UNITS_PER_M_CYCLE, handlerRuns);
    }
    return 0;
}
