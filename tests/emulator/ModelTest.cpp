// What the runtime makes of each model at boot, before the menu: the model it keeps in HRAM, the
// CPU's speed, and on a colour model the maps' attributes in VRAM bank 1 cleared (real hardware
// does not promise zeros: the test fills them first).
#include <gtest/gtest.h>
#include <mgba/core/core.h>

#include <cstdio>

#include "Emulator.h"
#include "FrameRunner.h"
#include "RomBuilds.h"
#include "RuntimeInterface.h"
#include "RuntimeState.h"

namespace zorv::emulator {
namespace {

using namespace zorv::player;

constexpr std::uint16_t MAPS_START = 0x9800;  // both tile maps; their attributes in bank 1
constexpr std::uint16_t MAPS_END = 0xA000;
constexpr int ATTRIBUTE_BANK = 1;

TEST(Model, TheRuntimeFindsTheModelAndSetsItUpBeforeTheMenu) {
    ScratchDir directory;
    ASSERT_EQ(buildRom(directory.path, "test.gb", {{"a.bf", "+."}, {"b.bf", "+."}}).status, 0);
    for (const ModelRow& c : MODEL_ROWS) {
        Emulator emulator;
        ASSERT_EQ(startEmulator(emulator, test::readFile(directory.file("test.gb")), "test.gb", c.model), "");
        bool colour = c.model != GameBoyModel::DMG;  // and so at double speed
        for (std::uint32_t address = MAPS_START; colour && address < MAPS_END; ++address) {
            emulator.core->rawWrite8(emulator.core, address, ATTRIBUTE_BANK, 0x5D);
        }
        std::FILE* sink = std::fopen("/dev/null", "wb");
        FrameRunner runner{.emulator = emulator, .output = sink, .maxFrames = 100};
        while (runtimeState(emulator) != STATE_MENU && !outOfFrames(runner)) {
            advanceFrame(runner);
        }
        std::fclose(sink);
        EXPECT_EQ(runtimeState(emulator), STATE_MENU) << c.name;
        EXPECT_EQ(readByte(emulator, runtime::H_MODEL), c.runtimeModel) << c.name;
        EXPECT_EQ(unitsPerMCycle(emulator), colour ? TIMING_UNITS_PER_M_CYCLE / 2 : TIMING_UNITS_PER_M_CYCLE) << c.name;
        int dirty = 0;
        for (std::uint32_t address = MAPS_START; colour && address < MAPS_END; ++address) {
            dirty += emulator.core->rawRead8(emulator.core, address, ATTRIBUTE_BANK) == 0x5D;
        }
        EXPECT_EQ(dirty, 0) << c.name << ": attributes left from before the boot";
        stopEmulator(emulator);
    }
}

}  // namespace
}  // namespace zorv::emulator
