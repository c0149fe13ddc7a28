// The reference meaning of a Brainfuck source, run straight from its text: a circular tape of the
// runtime's byte cells on the model (runtime::tapeSize) and end of input (cell unchanged) at every read, as the runtime
// gives it. Compiled images are compared with it; it shares nothing with the compiler.
#pragma once

#include <string>

#include "RuntimeInterface.h"

namespace zorv::test {

struct SourceRun {
    bool balanced = false;  // every "]" closes an open "[" and none is left open; else nothing ran
    bool ended = false;     // the last command was passed within the step limit
    std::string output;
    long long steps = 0;  // commands executed
};

// Runs the commands of `source` (every other byte is passed over) for at most `stepLimit` commands,
// on the tape of `model`.
SourceRun runSource(const std::string& source, long long stepLimit, runtime::Model model = runtime::MODEL_DMG);

}  // namespace zorv::test
