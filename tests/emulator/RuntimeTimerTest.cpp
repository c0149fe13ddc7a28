// zorvPlay stops mGBA's timer tick for speed (DIV, TIMA and the sound's frame sequencer stand
// still), which only holds while the runtime never uses the timer. A run through every screen (the
// menu, a program that reads the keyboard and prints, the end screen and back to the menu) is
// watched at every data access of the CPU: none may touch DIV, TIMA, TMA or TAC, nor enable the
// timer's interrupt.
#include <gtest/gtest.h>
#include <mgba/core/core.h>
#include <mgba/internal/sm83/sm83.h>

#include <cstdio>

#include "FrameRunner.h"
#include "MenuSelect.h"
#include "Models.h"
#include "OutputSink.h"
#include "Play.h"
#include "RomBuilds.h"
#include "RuntimeState.h"

namespace zorv::emulator {
namespace {

using namespace zorv::player;

constexpr std::uint16_t DIV = 0xFF04;
constexpr std::uint16_t TAC = 0xFF07;
constexpr std::uint16_t SB = 0xFF01;
constexpr std::uint16_t P1 = 0xFF00;
constexpr std::uint16_t LY = 0xFF44;
constexpr std::uint16_t IE = 0xFFFF;
constexpr std::uint8_t IE_TIMER = 0x04;

// What the watch saw; the CPU's own accessors, which the watch hands every access on to.
struct Watch {
    std::uint8_t (*load8)(SM83Core*, std::uint16_t) = nullptr;
    void (*store8)(SM83Core*, std::uint16_t, std::int8_t) = nullptr;
    std::vector<std::string> timerUses;
    // The runtime waits for the LCD by LY, reads the joypad at every frame and sends its output
    // through SB: the watch sees loads and stores at all.
    long lyAndJoypadReads = 0;
    long sbWrites = 0;
} watch;

std::string hex(std::uint16_t address) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%04X", address);
    return text;
}

std::uint8_t watchedLoad(SM83Core* cpu, std::uint16_t address) {
    if (address >= DIV && address <= TAC) watch.timerUses.push_back("read " + hex(address));
    watch.lyAndJoypadReads += address == LY || address == P1;
    return watch.load8(cpu, address);
}

void watchedStore(SM83Core* cpu, std::uint16_t address, std::int8_t value) {
    if (address >= DIV && address <= TAC) watch.timerUses.push_back("write " + hex(address));
    watch.sbWrites += address == SB;
    if (address == IE && (static_cast<std::uint8_t>(value) & IE_TIMER)) watch.timerUses.push_back("timer interrupt on");
    watch.store8(cpu, address, value);
}

class RuntimeTimer : public ::testing::TestWithParam<GameBoyModel> {};

TEST_P(RuntimeTimer, NoScreenOfTheRuntimeUsesTheTimer) {
    ScratchDir directory;
    ASSERT_EQ(buildRom(directory.path, "test.gb", {{"a.bf", "+."}, {"echo.bf", ",[.[-],]"}}).status, 0);
    Emulator emulator;
    ASSERT_EQ(startEmulator(emulator, test::readFile(directory.file("test.gb")), "test.gb", GetParam()), "");
    auto* cpu = static_cast<SM83Core*>(emulator.core->cpu);
    watch = Watch{.load8 = cpu->memory.load8, .store8 = cpu->memory.store8, .timerUses = {}};
    cpu->memory.load8 = watchedLoad;
    cpu->memory.store8 = watchedStore;

    test::OutputSink sink;
    FrameRunner runner{.emulator = emulator, .output = sink.file, .maxFrames = 5000};
    startProgram(runner, 2);
    Typist typist{.input = {'h', 'i', '\n'}};
    playToEnd(runner, typist);
    EXPECT_EQ(runtimeState(emulator), STATE_ENDED);
    EXPECT_EQ(sink.text(), "hi\n");
    while (runtimeState(emulator) == STATE_ENDED && !outOfFrames(runner)) {
        press(runner, BUTTON_START);
    }
    EXPECT_EQ(runtimeState(emulator), STATE_MENU) << "START at the end screen goes back to the menu";

    cpu->memory.load8 = watch.load8;
    cpu->memory.store8 = watch.store8;
    stopEmulator(emulator);
    // The colour models' double speed ends the same run in fewer frames, with fewer waits.
    EXPECT_GT(watch.lyAndJoypadReads, GetParam() == GameBoyModel::DMG ? 1000 : 100);
    EXPECT_EQ(watch.sbWrites, 3) << "the echo's three bytes";
    EXPECT_EQ(watch.timerUses, std::vector<std::string>{});
}

ON_EVERY_MODEL(RuntimeTimer);

}  // namespace
}  // namespace zorv::emulator
