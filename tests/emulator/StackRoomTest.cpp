// The stack takes the top of HRAM, below it the variables: the build leaves it STACK_ROOM bytes, so
// the deepest call chain with an interrupt on top must fit in them. A run through every screen is
// watched at every store into HRAM above the variables: the menu moved and chosen, keys typed,
// taken back and moved over on the keyboard, output that scrolls and goes to the link port, the
// end screen and the menu again.
#include <gtest/gtest.h>
#include <mgba/core/core.h>
#include <mgba/internal/sm83/sm83.h>

#include "FrameRunner.h"
#include "MenuSelect.h"
#include "Models.h"
#include "OutputSink.h"
#include "Play.h"
#include "RomBuilds.h"
#include "RuntimeInterface.h"
#include "RuntimeState.h"

namespace zorv::emulator {
namespace {

using namespace zorv::player;

struct StackWatch {
    void (*store8)(SM83Core*, std::uint16_t, std::int8_t) = nullptr;
    std::uint16_t lowest = runtime::STACK_TOP;  // the lowest byte stored below STACK_TOP
} stackWatch;

void watchedStore(SM83Core* cpu, std::uint16_t address, std::int8_t value) {
    if (address >= runtime::HRAM_VARIABLES_END && address < runtime::STACK_TOP && address < stackWatch.lowest) {
        stackWatch.lowest = address;
    }
    stackWatch.store8(cpu, address, value);
}

class StackRoom : public ::testing::TestWithParam<GameBoyModel> {};

TEST_P(StackRoom, EveryScreenFitsInTheStacksRoom) {
    ScratchDir directory;
    // Echoes lines until the end of input, then prints enough lines to scroll.
    std::string echo = ",[.[-],]++++++++++" + repeat(">++++++++[<....>-]<.", 3) + repeat(".", 20);
    ASSERT_EQ(buildRom(directory.path, "test.gb", {{"hello.bf", "+."}, {"echo.bf", echo}}).status, 0);
    Emulator emulator;
    ASSERT_EQ(startEmulator(emulator, test::readFile(directory.file("test.gb")), "test.gb", GetParam()), "");
    auto* cpu = static_cast<SM83Core*>(emulator.core->cpu);
    stackWatch = StackWatch{.store8 = cpu->memory.store8};
    cpu->memory.store8 = watchedStore;

    test::OutputSink sink;
    FrameRunner runner{.emulator = emulator, .output = sink.file, .maxFrames = 20000};
    startProgram(runner, 2);
    while (runtimeState(emulator) != STATE_WAITING_FOR_INPUT && !outOfFrames(runner)) advanceFrame(runner);
    // A key, the cursor up and round to the delete key, which takes it back, and B on the empty line.
    for (std::uint32_t buttons : {BUTTON_A, BUTTON_UP, BUTTON_LEFT, BUTTON_LEFT, BUTTON_A, BUTTON_B}) {
        press(runner, buttons);
    }
    Typist typist{.input = {'t', 'y', 'p', 'e', 'd', '\n', '~', '\n'}};
    playToEnd(runner, typist);
    EXPECT_EQ(runtimeState(emulator), STATE_ENDED);
    press(runner, BUTTON_START);
    EXPECT_EQ(runtimeState(emulator), STATE_MENU);
    cpu->memory.store8 = stackWatch.store8;
    stopEmulator(emulator);

    int used = runtime::STACK_TOP - stackWatch.lowest;
    EXPECT_GT(used, 0);
    EXPECT_LE(used, runtime::STACK_ROOM) << "the stack reached down to " << std::hex << stackWatch.lowest;
}

ON_EVERY_MODEL(StackRoom);

}  // namespace
}  // namespace zorv::emulator
