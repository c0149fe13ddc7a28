// zorv_count_instructions ROM: the number of bytecode instructions the ROM's first program
// executes before its OP_END, counted on the image itself, so the figure follows the compiler's
// own folding and bank switches. The runtime benchmark divides emulated cycles by it.
#include <cstdio>

#include "ImageInterpreter.h"
#include "TestFiles.h"

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: zorv_count_instructions ROM\n");
        return 2;
    }
    zorv::test::ImageRun run = zorv::test::interpretImage(zorv::test::readFile(argv[1]), 0, 1LL << 40);
    if (!run.ended) {
        std::fprintf(stderr, "zorv_count_instructions: the program did not end (%s)\n", run.faultAt.c_str());
        return 1;
    }
    std::printf("%lld\n", run.executed);
    return 0;
}
