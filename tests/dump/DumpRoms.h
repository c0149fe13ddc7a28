// The ROMs the zorvDump tests list: small programs built by zorvBuild and the real fixer behind a
// stand-in head image (zeros, the ZORV title), so that a change to the runtime leaves the listings
// alone.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RomBuilds.h"

namespace zorv::dump {

using emulator::NamedSource;
using test::ToolRun;

// Programs of every opcode but the bank switch; a name with a byte that is no text.
inline const std::vector<NamedSource> SMALL = {
    {"nested.bf", "++[>++[>+<-]<-]>>."},
    {"echo.bf", "reads until the end of input ,[.,]"},
    {"runs.bf", ">>>><<<---" + std::string(300, '+') + "[-]"},
    {"two\twords.bf", "nothing"},
};

// The filler ends at 1:7FF8; the second program's loop begins at 1:7FFA, and its body continues
// behind the bank switch at 1:7FFE in bank 2.
inline const std::vector<NamedSource> CROSSING = {
    {"filler.bf", emulator::oneByteInstructions(16375)},
    {"cross.bf", "++[>+.<-]"},
};

// Builds `sources` into `directory`/`rom` with zorvBuild and RGBFIX.EXE, on the stand-in head.
inline void buildStandInRom(const std::filesystem::path& directory, const std::string& rom,
                            const std::vector<NamedSource>& sources) {
    std::string head(12288, '\0');
    head.replace(0x134, 4, "ZORV");
    test::writeFile(directory / "head.gb.bin", head);
    ToolRun build = emulator::compileSources(directory, rom, sources);
    ASSERT_EQ(build.status, 0) << build.out;
}

inline ToolRun dump(const std::filesystem::path& directory, const std::vector<std::string>& arguments) {
    return test::runTool(directory, test::binPath("zorvDump"), arguments);
}

}  // namespace zorv::dump
