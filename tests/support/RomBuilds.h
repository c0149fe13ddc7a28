// Writing test programs, compiling them into ROMs with zorvBuild, and the reference runs of beef.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "ToolRun.h"

namespace zorv::emulator {

using test::binPath;
using test::readText;
using test::runTool;
using test::ScratchDir;
using test::ToolRun;
using test::writeFile;

struct NamedSource {
    std::string name;  // the path zorvBuild is given, the program's name in the menu
    std::string text;
};

// `text` `count` times over.
std::string repeat(const std::string& text, int count);

// A program of `count` one-byte instructions that print nothing: "+>" never folds. With its
// OP_END it fills count + 1 bytes.
std::string oneByteInstructions(int count);

// Writes the sources into `directory` and compiles them into `rom` there with the head image
// already in it; returns zorvBuild's run.
ToolRun compileSources(const std::filesystem::path& directory, const std::string& rom,
                       const std::vector<NamedSource>& sources);

// The same, with the built head image copied into `directory` first.
ToolRun buildRom(const std::filesystem::path& directory, const std::string& rom,
                 const std::vector<NamedSource>& sources);

struct CountedRun {
    ToolRun run;
    long long cycles = -1;  // from zorvPlay's "cycles: N" line; -1 when it printed none
    double seconds = -1;    // from the "seconds: S" line after it: the emulated time
};

// Plays `rom` in `directory` with zorvPlay --cycles and the given further arguments.
CountedRun playCounted(const std::filesystem::path& directory, const std::string& rom,
                       const std::vector<std::string>& arguments);

// What beef (the reference interpreter, end of input leaving the cell unchanged) prints.
ToolRun runBeef(const std::filesystem::path& directory, const std::string& source, const std::string& input);

}  // namespace zorv::emulator
