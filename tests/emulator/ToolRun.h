// Running the built tools (zorvBuild, zorvPlay) and beef from the emulator tests.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace zorv::emulator {

struct ToolRun {
    std::string out;
    std::string err;
    int status = -1;  // exit status, or -1 when a signal ended the run
};

// Runs `program` (a path) with `arguments` in `directory`, `input` as its standard input, and
// ZORV_BIN_DIR first on PATH so that zorvBuild finds RGBFIX.EXE.
ToolRun runTool(const std::filesystem::path& directory, const std::string& program,
                const std::vector<std::string>& arguments, const std::string& input = "");

std::string binPath(const std::string& tool);  // a built executable or head.gb.bin

std::string readFile(const std::filesystem::path& path);
void writeFile(const std::filesystem::path& path, const std::string& bytes);

// A fresh directory for one test, removed by the destructor.
struct ScratchDirectory {
    std::filesystem::path path;
    ScratchDirectory();
    ~ScratchDirectory();
    ScratchDirectory(const ScratchDirectory&) = delete;
    ScratchDirectory& operator=(const ScratchDirectory&) = delete;
};

struct NamedSource {
    std::string name;  // the path zorvBuild is given, the program's name in the menu
    std::string text;
};

// Writes the sources and the head image into `directory` and compiles them into `rom` there;
// returns zorvBuild's run.
ToolRun buildRom(const std::filesystem::path& directory, const std::string& rom,
                 const std::vector<NamedSource>& sources);

// What beef (the reference interpreter, end of input leaving the cell unchanged) prints.
ToolRun runBeef(const std::filesystem::path& directory, const std::string& source, const std::string& input);

}  // namespace zorv::emulator
