// A program that writes without end: the player passes each frame's bytes on and keeps none of
// them, so that its memory stays the same however long the output runs; and a frame run again to
// count cycles writes its bytes once.
#include <gtest/gtest.h>

#include <algorithm>

#include "FrameRunner.h"
#include "MenuSelect.h"
#include "OutputSink.h"
#include "RomBuilds.h"
#include "RuntimeState.h"

namespace zorv::emulator {
namespace {

using namespace zorv::player;

constexpr long FRAMES = 3000;  // 50 s of Game Boy time: some 50,000 bytes at the port's speed

TEST(OutputStream, NothingStaysHeldOncePassedOn) {
    ScratchDir directory;
    // Writes 0, 1, 2, ... 255, 0, 1, ... forever.
    ASSERT_EQ(buildRom(directory.path, "test.gb", {{"count.bf", ">+[<.+>]"}}).status, 0);
    for (bool countCycles : {false, true}) {
        Emulator emulator;
        ASSERT_EQ(startEmulator(emulator, test::readFile(directory.file("test.gb")), "test.gb"), "");
        test::OutputSink sink;
        FrameRunner runner{.emulator = emulator, .output = sink.file, .maxFrames = FRAMES, .countCycles = countCycles};
        startProgram(runner, 1);
        std::size_t mostHeld = 0;
        while (!outOfFrames(runner)) {
            advanceFrame(runner);
            mostHeld = std::max(mostHeld, emulator.serial->bytes.size());
        }
        EXPECT_EQ(runtimeState(emulator), STATE_RUNNING);
        EXPECT_EQ(mostHeld, 0u) << "bytes kept after they were written";
        std::string written = sink.text();
        EXPECT_EQ(written.size(), runner.bytesPassedOn);
        EXPECT_GT(written.size(), 40000u);
        std::size_t wrong = 0;
        while (wrong < written.size() && static_cast<unsigned char>(written[wrong]) == wrong % 256) {
            ++wrong;
        }
        EXPECT_EQ(wrong, written.size()) << "the first byte out of the count, counting cycles: " << countCycles;
        stopEmulator(emulator);
    }
}

}  // namespace
}  // namespace zorv::emulator
