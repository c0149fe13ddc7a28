// Runs a program of a zorv image from the image bytes alone, read with the shared database reader
// and instruction decoder, with the meaning the runtime gives the bytecode: a circular tape of the
// runtime's cells on the model (runtime::tapeSize), and end of input (cell unchanged) at every read.
// The tests use it as an oracle and the benchmarks to count executed instructions.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "RuntimeInterface.h"

namespace zorv::test {

struct ImageRun {
    bool ended = false;    // OP_END was reached
    bool faulted = false;  // a bad database, an opcode outside the instruction set or code past a bank's end
    std::string faultAt;   // where, for the message
    std::string output;
    long long executed = 0;  // instructions executed before OP_END, bank switches included
};

// Runs the program of database entry `entry` (0-based) for at most `stepLimit` instructions, on the
// tape of `model`.
ImageRun interpretImage(const std::vector<std::uint8_t>& rom, int entry, long long stepLimit,
                        runtime::Model model = runtime::MODEL_DMG);

}  // namespace zorv::test
