// zorv_cycles_until ROM PROGRAM ADDRESS [dmg|cgb|agb [ROUTINE]]: the M-cycles from the start of the ROM's program
// number PROGRAM (the runtime's state becoming "running") until the CPU first reaches ADDRESS (hexadecimal), counted
// instruction by instruction. Given the address of the runtime's ProgramEnd, it measures the program's own work,
// without the wait for the serial port that comes before "[end]", and without the end screen, whose LCD waits depend on
// where in a frame it comes. On the model given (dmg by default). With ROUTINE (hexadecimal), a second line gives the
// M-cycles of the first call of it on the way into the program, from its first instruction until it returns (the tape's
// clear, say).
#include <mgba/core/core.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "Emulator.h"
#include "FrameRunner.h"
#include "MenuSelect.h"
#include "PlayerFiles.h"
#include "RuntimeState.h"

using namespace zorv::player;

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
    const std::string modelName = argc >= 5 ? argv[4] : "dmg";
    if (argc < 4 || argc > 6 || (modelName != "dmg" && modelName != "cgb" && modelName != "agb")) {
        std::fprintf(stderr, "usage: zorv_cycles_until ROM PROGRAM ADDRESS [dmg|cgb|agb [ROUTINE]]\n");
        return 2;
    }
    RoutineWatch watch;
    if (argc == 6) {
        watch.routine = static_cast<std::uint16_t>(std::strtoul(argv[5], nullptr, 16));
    }
    GameBoyModel model = modelName == "cgb"   ? GameBoyModel::CGB
                         : modelName == "agb" ? GameBoyModel::AGB
                                              : GameBoyModel::DMG;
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
    long long steps = 0;
    while (programCounter(emulator) != address && ++steps < STEP_LIMIT) {
        std::int32_t before = clockNow(emulator);
        stepInstruction(emulator);
        units += clockUnitsBetween(before, clockNow(emulator));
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
    return 0;
}
