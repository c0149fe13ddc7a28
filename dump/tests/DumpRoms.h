// The ROMs the zorvDump tests list: small programs built by zorvBuild and the real fixer behind a
// stand-in head image (zeros, the ZORV title), so that a change to the runtime leaves the listings
// alone.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "ToolRun.h"

namespace zorv::dump {

using test::ToolRun;

struct Source {
    std::string name;
    std::string text;
};

inline std::string oneByteInstructions(int count) {
    std::string program;
    for (int i = 0; i < count / 2; ++i) program += "+>";
    return program + (count % 2 ? "+" : "");
}

// Programs of every opcode but the bank switch; a name with a byte that is no text.
inline const std::vector<Source> SMALL = {
    {"nested.bf", "++[>++[>+<-]<-]>>."},
    {"echo.bf", "reads until the end of input ,[.,]"},
    {"runs.bf", ">>>><<<---" + std::string(300, '+') + "[-]"},
    {"two\twords.bf", "nothing"},
};

// The filler ends at 1:7FF8; the second program's loop begins at 1:7FFA, and its body continues
// behind the bank switch at 1:7FFE in bank 2.
inline const std::vector<Source> CROSSING = {
    {"filler.bf", oneByteInstructions(16375)},
    {"cross.bf", "++[>+.<-]"},
};

// Builds `sources` into `directory`/`rom` with zorvBuild and RGBFIX.EXE.
inline void buildRom(const std::filesystem::path& directory, const std::string& rom,
                     const std::vector<Source>& sources) {
    std::string head(12288, '\0');
    head.replace(0x134, 4, "ZORV");
    test::writeFile(directory / "head.gb.bin", head);
    std::vector<std::string> arguments{rom};
    for (const Source& source : sources) {
        test::writeFile(directory / source.name, source.text);
        arguments.push_back(source.name);
    }
    ToolRun build = test::runTool(directory, test::binPath("zorvBuild"), arguments);
    ASSERT_EQ(build.status, 0) << build.out;
}

inline ToolRun dump(const std::filesystem::path& directory, const std::vector<std::string>& arguments) {
    return test::runTool(directory, test::binPath("zorvDump"), arguments);
}

}  // namespace zorv::dump
