// Runs a built executable (zorvBuild, RGBFIX.EXE, zorvPlay) or a system tool the way a user would,
// in a directory of the test's, and keeps everything it printed. One form per platform:
// ToolRunPosix.cpp (fork and exec), ToolRunWindows.cpp (CreateProcessW).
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

// The build's bin directory, where every executable and head.gb.bin land.
std::filesystem::path binDirectory();

// A built executable, or head.gb.bin, in the build's bin directory. An executable may be named
// without ".exe": Windows adds it when it starts the program.
std::string binPath(const std::string& tool);

// The file name of the executable `name` on this platform: "zorvBuild.exe" on Windows.
std::string executableFile(const std::string& name);

// The bytes a program writes for `text` on its standard output or error: Windows's C runtime
// writes every "\n" as "\r\n" there (text mode).
std::string printed(const std::string& text);

// The build's bin directory first, then the test's own PATH: zorvBuild finds RGBFIX.EXE there.
std::string toolSearchPath();

// Runs `program` with `arguments` in `directory`, with `input` as its standard input and PATH set
// to `searchPath`. `inChild`, when given, runs in the child just before the program starts (to set
// limits or change user); it may _exit to abandon the run. It needs fork: on Windows a run given
// one fails with status -1 and says why on `err`.
ToolRun runTool(const std::filesystem::path& directory, const std::string& program,
                const std::vector<std::string>& arguments, const std::string& input = "",
                const std::string& searchPath = toolSearchPath(), const std::function<void()>& inChild = nullptr);

#ifndef _WIN32
// Permission bits do not stop root: a run that must meet them runs as user and group nobody. Given
// to runTool as `inChild`, it switches there when the test runs as root, and ends the child with
// CANNOT_BE_NOBODY where it cannot (the test then skips).
constexpr unsigned NOBODY = 65534;
constexpr int CANNOT_BE_NOBODY = 125;
void becomeNobody();

// Forks; the child runs `child` with its standard output and error into pipes, and must end the
// process (exec or exit). Keeps what it printed and its exit status. runTool and runInChild
// (tests/unit/ChildProcess.h) are built on it.
ToolRun runForked(const std::function<void()>& child);
#endif

}  // namespace zorv::test
