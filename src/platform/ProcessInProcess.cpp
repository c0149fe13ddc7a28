// The web form of starting a program: a browser has no child processes, and the one program that
// zorvBuild starts is our own header fixer, so it is linked in and runs inside this process, on the
// same standard streams and the same files. Chosen in place of ProcessPosix.cpp in an Emscripten build.
#include "platform/Process.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>

#include "FixerMain.h"

namespace zorv {

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& arguments,
                         const std::string& folder) {
    // Nothing else can be found: as a program missing from PATH would be, it is not started.
    if (program != "RGBFIX.EXE") {
        return {};
    }
    // A child's own working folder is this process's for the fixer's run, then the old one again.
    int previous = -1;
    if (!folder.empty()) {
        previous = open(".", O_RDONLY | O_DIRECTORY);
        if (previous < 0 || chdir(folder.c_str()) != 0) {
            if (previous >= 0) close(previous);
            return {};
        }
    }
    // The fixer prints into our own stdout buffer, after what we printed (which the caller flushed,
    // as before any program it starts); what it printed goes out at its end, as a child's would.
    int status = fixer::fixerMain(arguments);
    std::fflush(stdout);
    if (previous >= 0) {
        [[maybe_unused]] int back = fchdir(previous);
        close(previous);
    }
    return {true, status};
}

}  // namespace zorv
