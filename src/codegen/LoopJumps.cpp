#include "codegen/LoopJumps.h"

#include <cstddef>
#include <vector>

namespace zorv {
namespace {

struct OpenLoop {
    std::size_t bank;
    std::size_t instruction;
};

std::uint16_t addressAfter(const Instruction& instruction) {
    return static_cast<std::uint16_t>(instruction.offset + instruction.size + BANK_WINDOW);
}

}  // namespace

void resolveJumps(CodeImage& image) {
    // A stack of open loops makes this linear: a walk from every OP_LOOP_BEGIN to its partner
    // would cost the sum of all loop lengths, which deep nesting makes quadratic.
    std::vector<OpenLoop> open;
    for (std::size_t b = 0; b < image.banks.size(); ++b) {
        CodeBank& bank = image.banks[b];
        for (std::size_t i = 0; i < bank.instructions.size(); ++i) {
            Instruction& current = bank.instructions[i];
            if (current.opcode == OP_LOOP_BEGIN) {
                open.push_back({b, i});
            } else if (current.opcode == OP_LOOP_END && !open.empty()) {
                CodeBank& beginBank = image.banks[open.back().bank];
                Instruction& begin = beginBank.instructions[open.back().instruction];
                open.pop_back();
                begin.target = addressAfter(current);
                begin.targetBank = bank.number;
                current.target = addressAfter(begin);
                current.targetBank = beginBank.number;
            }
        }
    }
}

}  // namespace zorv
