// A stand-in for RGBFIX.EXE, copied under that name where a test wants the fixer found: records
// its arguments in "fixer-args" (one a line) in the current directory, says that it ran, and exits
// with the status written in "fixer-status" there (0 without one).
#include <cstdio>
#include <fstream>

int main(int argc, char** argv) {
    std::ofstream record("fixer-args", std::ios::binary);
    for (int i = 1; i < argc; ++i) record << argv[i] << '\n';
    std::puts("fake fixer ran");
    int status = 0;
    std::ifstream("fixer-status") >> status;
    return status;
}
