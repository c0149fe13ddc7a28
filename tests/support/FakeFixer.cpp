// A stand-in for RGBFIX.EXE, copied under that name where a test wants the fixer found: records
// its arguments in "fixer-args" (one a line) in the current directory, says that it ran, and exits
// with the status written in "fixer-status" there (0 without one). While a file "fixer-hold" is
// there, it first writes its process id into "fixer-held" and waits (at most 30 s) for "fixer-hold" to go: a test then
// acts while the fixer runs.
#ifdef _WIN32
#include <process.h>
#include <windows.h>
#define getpid _getpid
#else
#include <unistd.h>
#endif

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

void pause10ms() {
#ifdef _WIN32
    Sleep(10);
#else
    usleep(10000);
#endif
}

}  // namespace

int main(int argc, char** argv) {
    if (std::filesystem::exists("fixer-hold")) {
        // Written whole under another name and renamed, so that a test never reads it half written.
        std::ofstream("fixer-held.new") << getpid() << '\n';
        std::filesystem::rename("fixer-held.new", "fixer-held");
        for (int wait = 0; wait < 3000 && std::filesystem::exists("fixer-hold"); ++wait) {
            pause10ms();
        }
    }
    std::ofstream record("fixer-args", std::ios::binary);
    for (int i = 1; i < argc; ++i) record << argv[i] << '\n';
    std::puts("fake fixer ran");
    int status = 0;
    std::ifstream("fixer-status") >> status;
    return status;
}
