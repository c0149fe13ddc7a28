// What a comparison sees when gambatte cannot get through its steps: a ROM the core cannot take, or
// a wait that never ends within the budget, which still leaves the last screen to look at.
#include <gtest/gtest.h>

#include "GambattePlay.h"
#include "RomBuilds.h"
#include "TestFiles.h"

namespace zorv::gambatte {
namespace {

TEST(GambattePlay, StopsAndSaysWhy) {
    test::ScratchDir directory;
    ASSERT_EQ(emulator::buildRom(directory.path, "test.gb", {{"a.bf", "+++++[>+++++++++++++<-]>."}}).status, 0);
    test::writeFile(directory.path / "not-a-rom.gb", "hello");
    std::string rom = (directory.path / "test.gb").string();

    GambatteRun stuck = playOnGambatte(rom, {waitFor("A"), waitFor("never shown")}, "GB", 50);
    EXPECT_EQ(stuck.error, "");
    EXPECT_FALSE(stuck.finished);
    EXPECT_TRUE(
        stuck.stopped.starts_with("waiting for \"never shown\" (step 2) when the 50 frames were spent; the "
                                  "screen shows:\n+--------------------+\n|A                   |\n|[end]"))
        << stuck.stopped;
    EXPECT_TRUE(showsText(cellsOf(stuck), "[end]")) << "the last screen stays for a look at what went wrong";

    GambatteRun done = playOnGambatte(rom, {waitFor("[end]"), frames(4)}, "GBC", 600);
    EXPECT_TRUE(done.finished) << done.stopped;
    EXPECT_EQ(done.stopped, "");

    const std::pair<std::string, std::string> unloadable[] = {
        {(directory.path / "missing.gb").string(), "cannot open '"},
        {(directory.path / "not-a-rom.gb").string(), "the core refuses '"},
    };
    for (const auto& [path, message] : unloadable) {
        GambatteRun run = playOnGambatte(path, {frames(1)}, "GB", 10);
        EXPECT_TRUE(run.error.starts_with(message)) << run.error;
        EXPECT_FALSE(run.finished);
    }
}

}  // namespace
}  // namespace zorv::gambatte
