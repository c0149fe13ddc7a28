// zorv_cycles_until ROM PROGRAM ADDRESS [--model dmg|cgb|agb] [--routine ROUTINE] [--apart]: the M-cycles
// from the start of the ROM's program number PROGRAM (the runtime's state becoming "running") until the CPU first
// reaches ADDRESS (hexadecimal), counted instruction by instruction. Given the address of the runtime's ProgramEnd, it
// measures the program's own work, without the wait for the serial port that comes before "[end]", and without the end
// screen, whose LCD waits depend on where in a frame it comes. On the model given (dmg by default).
// With --routine (hexadecimal), a next line gives the M-cycles of the first call of it on the way into the program,
// from its first instruction until it returns (the tape's clear, say).
// With --apart, a next line gives the M-cycles of the total spent in the frame interrupt (from the dispatch to its
// vector until its handler has returned, whatever it calls on the way) and how many times it ran.
#include <mgba/core/core.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "Emulator.h"
#include "FrameRunner.h"
#include "MenuSelect.h"
#include "RomFile.h"
#include "RuntimeState.h"

using namespace zorv::player;
using zorv::tools::readRomFile;

namespace {

constexpr long long STEP_LIMIT = 2'000'000'000LL;

std::uint16_t readRegister(const Emulator& emulator, const char* name) {
    std::uint16_t value = 0;
    emulator.core->readRegister(emulator.core, name, &value);
    return value;
}

std::uint16_t programCounter(const Emulator& emulator) {
    return readRegister(emulator, "pc");
}

// One step, counted into `units` while a call of the routine at `routine` (0: none) runs.
struct RoutineWatch {
    std::uint16_t routine = 0;
    std::uint16_t stackAtEntry = 0;  // SP when it was entered; 0 before
    bool returned = false;
    long long units = 0;
};

void stepWatching(Emulator& emulator, RoutineWatch& watch) {
    if (watch.routine != 0 && watch.stackAtEntry == 0 && programCounter(emulator) == watch.routine) {
        watch.stackAtEntry = readRegister(emulator, "sp");
    }
    std::int32_t before = clockNow(emulator);
    stepInstruction(emulator);
    if (watch.stackAtEntry != 0 && !watch.returned) {
        watch.units += clockUnitsBetween(before, clockNow(emulator));
        watch.returned = readRegister(emulator, "sp") > watch.stackAtEntry;
    }
}

// Brings the runtime to the instruction that makes program `number` run: the menu's cursor is
// moved with the player's presses, the A that starts it is held while single steps find the start.
bool startExactly(Emulator& emulator, int number, RoutineWatch& watch) {
    std::FILE* sink = std::fopen("/dev/null", "wb");
    FrameRunner runner{.emulator = emulator, .output = sink, .maxFrames = 100000};
    while (runtimeState(emulator) == STATE_BOOTING) {
        stepWatching(emulator, watch);
    }
    while (runtimeState(emulator) == STATE_MENU && !outOfFrames(runner)) {
        int cursor = readWord(emulator, H_MENU_CURSOR_HIGH, H_MENU_CURSOR);
        if (cursor == number - 1) {
            setButtons(emulator, BUTTON_A);
            for (long long steps = 0; !hasStarted(runtimeState(emulator)) && steps < STEP_LIMIT; ++steps) {
                stepWatching(emulator, watch);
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
    const char* const usage =
        "usage: zorv_cycles_until ROM PROGRAM ADDRESS [--model dmg|cgb|agb] [--routine ROUTINE] "
        "[--apart]\n";
    if (argc < 4) {
        std::fputs(usage, stderr);
        return 2;
    }
    auto hex = [](const char* text) { return static_cast<std::uint16_t>(std::strtoul(text, nullptr, 16)); };
    std::string modelName = "dmg";
    RoutineWatch watch;
    bool handlerApart = false;
    for (int i = 4; i < argc; ++i) {
        std::string option = argv[i];
        if (option == "--model" && i + 1 < argc) {
            modelName = argv[++i];
        } else if (option == "--routine" && i + 1 < argc) {
            watch.routine = hex(argv[++i]);
        } else if (option == "--apart") {
            handlerApart = true;
        } else {
            modelName.clear();
            break;
        }
    }
    const ModelRow* row = findModel(modelName);
    if (row == nullptr) {
        std::fputs(usage, stderr);
        return 2;
    }
    GameBoyModel model = row->model;
    int number = std::atoi(argv[2]);
    auto address = static_cast<std::uint16_t>(std::strtoul(argv[3], nullptr, 16));
    Emulator emulator;
    std::vector<std::uint8_t> rom;
    std::string error = readRomFile(argv[1], rom);
    if (error.empty()) {
        error = startEmulator(emulator, std::move(rom), argv[1], model);
    }
    if (!error.empty()) {
        std::fprintf(stderr, "zorv_cycles_until: %s\n", error.c_str());
        return 2;
    }
    if (!startExactly(emulator, number, watch)) {
        std::fprintf(stderr, "zorv_cycles_until: program %d did not start\n", number);
        return 1;
    }
    long long units = 0;
    long long handlerUnits = 0;
    long long handlerRuns = 0;
    long long steps = 0;
    // The step that lands on the frame interrupt's vector is its dispatch, which pushed the return
    // address: the handler has returned once the stack is above it again.
    constexpr std::uint16_t FRAME_VECTOR = 0x0040;
    constexpr long long DISPATCH_M_CYCLES = 5;
    std::uint16_t handlerStack = 0;  // SP inside the handler's dispatch; 0 outside the handler
    while (programCounter(emulator) != address && ++steps < STEP_LIMIT) {
        std::int32_t before = clockNow(emulator);
        stepInstruction(emulator);
        long long took = clockUnitsBetween(before, clockNow(emulator));
        units += took;
        if (!handlerApart) {
            continue;
        }
        if (handlerStack == 0 && programCounter(emulator) == FRAME_VECTOR) {
            // The step ran an instruction, or a halt that waited for the interrupt, then the
            // dispatch: only the dispatch is the handler's.
            ++handlerRuns;
            handlerStack = readRegister(emulator, "sp");
            handlerUnits += std::min<long long>(took, DISPATCH_M_CYCLES * unitsPerMCycle(emulator));
        } else if (handlerStack != 0) {
            handlerUnits += took;
            if (readRegister(emulator, "sp") > handlerStack) handlerStack = 0;
        }
    }
    std::int32_t perMCycle = unitsPerMCycle(emulator);
    stopEmulator(emulator);
    if (steps >= STEP_LIMIT) {
        std::fprintf(stderr, "zorv_cycles_until: 0x%04X not reached\n", address);
        return 1;
    }
    std::printf("%lld\n", units / perMCycle);
    if (watch.routine != 0) {
        std::printf("%lld\n", watch.returned ? watch.units / perMCycle : -1);
    }
    if (handlerApart) {
        std::printf("%lld %lld\n", handlerUnits / perMCycle, handlerRuns);
    }
    return 0;
}
