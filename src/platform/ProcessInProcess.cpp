// The web form of starting a program: a browser has no child processes, and the one program that
// zorvBuild starts is our own header fixer, so it is linked in and runs inside this process, on the
// same standard streams and the same files. Chosen in place of ProcessPosix.cpp in an Emscripten build.
#include "platform/Process.h"

#include <cstdio>

#include "FixerMain.h"

namespace zorv {

ProcessResult runProgram(const std::string& program, const std::vector<std::string>& arguments) {
    // Nothing else can be found: as a program missing from PATH would be, it is not started.
    if (program != "RGBFIX.EXE") {
        return {};
    }
    // The fixer prints into our own stdout buffer, after what we printed (which the caller flushed,
    // as before any program it starts); what it printed goes out at its end, as a child's would.
    int status = fixer::fixerMain(arguments);
    std::fflush(stdout);
    return {true, status};
}

}  // namespace zorv
