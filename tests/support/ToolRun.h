// Runs a built executable (zorvBuild, RGBFIX.EXE, zorvPlay) or a system tool the way a user would,
// in a directory of the test's, and keeps everything it printed.
#pragma once

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace zorv::test {

struct ToolRun {
    std::string out;
    std::string err;
    int status = -1;  // exit status, or -1 when a signal ended the run
};

// A built executable, or head.gb.bin, in the build's bin directory.
std::string binPath(const std::string& tool);

// The build's bin directory first, then the test's own PATH: zorvBuild finds RGBFIX.EXE there.
std::string toolSearchPath();

// Runs `program` with `arguments` in `directory`, with `input` as its standard input and PATH set
// to `searchPath`. `inChild`, when given, runs in the child just before the program starts (to set
// limits or change user); it may _exit to abandon the run.
ToolRun runTool(const std::filesystem::path& directory, const std::string& program,
                const std::vector<std::string>& arguments, const std::string& input = "",
                const std::string& searchPath = toolSearchPath(),
                const std::function<void()>& inChild = nullptr);

}  // namespace zorv::test
