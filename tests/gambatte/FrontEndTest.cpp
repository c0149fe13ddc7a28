// zorvGambatte's own statuses and messages: what a person sees when a script, a ROM or the frame
// budget goes wrong.
#include <gtest/gtest.h>

#include "RomBuilds.h"

namespace zorv::gambatte {
namespace {

using test::ToolRun;

TEST(FrontEnd, StatusesAndMessages) {
    test::ScratchDir directory;
    ASSERT_EQ(emulator::buildRom(directory.path, "test.gb", {{"a.bf", "+++++[>+++++++++++++<-]>."}}).status, 0);
    test::writeFile(directory.path / "never.txt", "wait A\nwait never shown\n");
    test::writeFile(directory.path / "bad.txt", "frames 3\npress X\n");
    test::writeFile(directory.path / "not-a-rom.gb", "hello");
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string message;  // a part of standard error
    };
    const Case cases[] = {
        {{"test.gb", "--script", "never.txt", "--max-frames", "50", "--screenshot", "out.png"},
         3,
         "zorvGambatte: stopped waiting for \"never shown\" (line 2) when the 50 frames were spent; the screen "
         "shows:\n+--------------------+\n|A                   |\n|[end]"},
        {{"test.gb", "--script", "bad.txt"},
         2,
         "zorvGambatte: bad.txt: line 2: press needs buttons such as A or DOWN+B, not 'X'\n"},
        {{"test.gb", "--script", "missing.txt"}, 2, "zorvGambatte: cannot read the script 'missing.txt'\n"},
        {{"test.gb", "--max-frames", "0"}, 2, "--max-frames needs a positive whole number, not '0'"},
        {{"test.gb", "--frames"}, 2, "unknown option '--frames'\nusage: zorvGambatte ROM"},
        {{"test.gb", "--hardware", "gbc"}, 2, "--hardware is GB, GBC or GBA, not 'gbc'"},
        {{}, 2, "zorvGambatte: no ROM given\n"},
        {{"missing.gb"}, 2, "zorvGambatte: cannot open 'missing.gb'\n"},
        {{"not-a-rom.gb"}, 2, "zorvGambatte: the core refuses 'not-a-rom.gb'\n"},
        {{"test.gb", "--core", "test.gb"}, 2, "zorvGambatte: cannot load the core: "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments.empty() ? "" : c.arguments.back());
        ToolRun run = test::runTool(directory.path, test::binPath("zorvGambatte"), c.arguments);
        EXPECT_EQ(run.status, c.status);
        EXPECT_NE(run.err.find(c.message), std::string::npos) << run.err;
    }
    // A run stopped for want of frames still saves the screen, for a look at what went wrong.
    EXPECT_TRUE(std::filesystem::exists(directory.path / "out.png"));
}

}  // namespace
}  // namespace zorv::gambatte
