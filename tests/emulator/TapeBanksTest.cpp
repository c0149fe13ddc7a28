// The colour models' tape lies in eight WRAM banks, and only the interpreter's handlers may move
// through them; the rest of the runtime touches WRAM only to clear the tape at each program start.
// A run is watched at every data access of the CPU: a program parks the pointer in bank 4, reads the
// keyboard and prints there, ends, and runs again from the menu. Each run must clear every cell of
// every bank exactly once, from outside the handler pages and with nothing else; the handlers do the
// rest. The second run prints what the first did: its tape started at zero, and at cell 0 of bank 0.
#include <gtest/gtest.h>
#include <mgba/core/core.h>
#include <mgba/internal/sm83/sm83.h>

#include <cstdio>
#include <set>
#include <utility>

#include "FrameRunner.h"
#include "MenuSelect.h"
#include "OutputSink.h"
#include "Play.h"
#include "RomBuilds.h"
#include "RuntimeInterface.h"
#include "RuntimeState.h"

namespace zorv::emulator {
namespace {

using namespace zorv::player;

constexpr std::uint16_t WRAM_START = 0xC000;
constexpr std::uint16_t WRAM_END = 0xE000;
constexpr std::uint16_t WRAM_WINDOW = 0xD000;  // banks 1..7, chosen by SVBK
constexpr std::uint16_t SVBK = 0xFF70;
constexpr std::uint16_t HANDLER_PAGES_START = 0x0200;  // the sixteen handler pages (runtime/memory.inc)
constexpr std::uint16_t HANDLER_PAGES_END = 0x1200;

struct Watch {
    std::uint8_t (*load8)(SM83Core*, std::uint16_t) = nullptr;
    void (*store8)(SM83Core*, std::uint16_t, std::int8_t) = nullptr;
    mCore* core = nullptr;
    std::set<std::pair<int, std::uint16_t>> cleared;  // (bank, address) of the clear's stores
    long clearStores = 0;
    long otherAccesses = 0;  // outside the handler pages: anything but a store of 0
    long handlerAccesses = 0;
} watch;

bool inWram(std::uint16_t address) {
    return address >= WRAM_START && address < WRAM_END;
}

bool fromHandler(const SM83Core* cpu) {
    return cpu->pc >= HANDLER_PAGES_START && cpu->pc < HANDLER_PAGES_END;
}

int bankOf(std::uint16_t address) {
    int selected = watch.core->rawRead8(watch.core, SVBK, -1) & 7;
    return address < WRAM_WINDOW ? 0 : selected == 0 ? 1 : selected;
}

std::uint8_t watchedLoad(SM83Core* cpu, std::uint16_t address) {
    if (inWram(address)) ++(fromHandler(cpu) ? watch.handlerAccesses : watch.otherAccesses);
    return watch.load8(cpu, address);
}

void watchedStore(SM83Core* cpu, std::uint16_t address, std::int8_t value) {
    if (inWram(address) && fromHandler(cpu)) {
        ++watch.handlerAccesses;
    } else if (inWram(address) && value == 0) {
        ++watch.clearStores;
        watch.cleared.emplace(bankOf(address), address);
    } else if (inWram(address)) {
        ++watch.otherAccesses;
    }
    watch.store8(cpu, address, value);
}

TEST(TapeBanks, OnlyTheHandlersMoveThroughTheBanksAndEachRunClearsThemAll) {
    ScratchDir directory;
    std::string banked = repeat(">", 20000) + "+.,." + repeat("<", 20000) + "+.";
    ASSERT_EQ(buildRom(directory.path, "test.gb", {{"banked.bf", banked}, {"other.bf", "+."}}).status, 0);
    Emulator emulator;
    ASSERT_EQ(startEmulator(emulator, test::readFile(directory.file("test.gb")), "test.gb", GameBoyModel::CGB), "");
    auto* cpu = static_cast<SM83Core*>(emulator.core->cpu);
    watch = Watch{};
    watch.load8 = cpu->memory.load8;
    watch.store8 = cpu->memory.store8;
    watch.core = emulator.core;
    cpu->memory.load8 = watchedLoad;
    cpu->memory.store8 = watchedStore;

    test::OutputSink sink;
    FrameRunner runner{.emulator = emulator, .output = sink.file, .maxFrames = 5000};
    for (int run = 1; run <= 2; ++run) {
        watch.cleared.clear();
        watch.clearStores = 0;
        startProgram(runner, 1);
        Typist typist{.input = {'z', '\n'}};
        playToEnd(runner, typist);
        EXPECT_EQ(runtimeState(emulator), STATE_ENDED) << "run " << run;
        EXPECT_EQ(watch.clearStores, runtime::TAPE_SIZE_COLOUR) << "run " << run;
        EXPECT_EQ(watch.cleared.size(), static_cast<std::size_t>(runtime::TAPE_SIZE_COLOUR)) << "run " << run;
        while (runtimeState(emulator) == STATE_ENDED && !outOfFrames(runner)) {
            press(runner, BUTTON_START);
        }
    }
    cpu->memory.load8 = watch.load8;
    cpu->memory.store8 = watch.store8;
    stopEmulator(emulator);
    EXPECT_EQ(sink.text(), "\1z\1\1z\1");
    EXPECT_EQ(watch.otherAccesses, 0);
    EXPECT_GT(watch.handlerAccesses, 0);
}

}  // namespace
}  // namespace zorv::emulator
