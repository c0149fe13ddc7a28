#include "ImageInterpreter.h"

#include "codegen/Bytecode.h"
#include "codegen/CodeBanks.h"
#include "rom/FileDatabase.h"

namespace zorv::test {

ImageRun interpretImage(const std::vector<std::uint8_t>& rom, int entry, long long stepLimit) {
    constexpr int TAPE = RUNTIME_TAPE_CELLS;
    auto word = [&](std::size_t at) { return static_cast<unsigned>(rom[at] << 8 | rom[at + 1]); };
    std::size_t record = recordAddress(static_cast<std::uint32_t>(entry));
    unsigned address = word(record + RECORD_ENTRY_OFFSET);
    unsigned bank = rom[record + RECORD_BANK_OFFSET];
    auto at = [&](unsigned offset) { return rom.at(bank * BANK_SIZE + (address - BANK_WINDOW) + offset); };

    std::vector<std::uint8_t> tape(TAPE, 0);
    int cell = 0;
    ImageRun run;
    for (; run.executed < stepLimit; ++run.executed) {
        std::uint8_t opcode = at(0);
        unsigned n = at(1);
        const OpcodeInfo* info = findOpcode(opcode);
        unsigned next = address + (info ? info->length : 1);
        switch (opcode) {
            case OP_RIGHT: cell = (cell + 1) % TAPE; break;
            case OP_LEFT: cell = (cell + TAPE - 1) % TAPE; break;
            case OP_INC: ++tape[cell]; break;
            case OP_DEC: --tape[cell]; break;
            case OP_RIGHT_N: cell = (cell + static_cast<int>(n)) % TAPE; break;
            case OP_LEFT_N: cell = (cell + TAPE - static_cast<int>(n)) % TAPE; break;
            case OP_INC_N: tape[cell] = static_cast<std::uint8_t>(tape[cell] + n); break;
            case OP_DEC_N: tape[cell] = static_cast<std::uint8_t>(tape[cell] - n); break;
            case OP_OUTPUT: run.output += static_cast<char>(tape[cell]); break;
            case OP_INPUT: break;
            case OP_CLEAR: tape[cell] = 0; break;
            case OP_LOOP_BEGIN:
            case OP_LOOP_END:
                if ((tape[cell] == 0) == (opcode == OP_LOOP_BEGIN)) {
                    next = static_cast<unsigned>(at(1) << 8 | at(2));
                    bank = at(3);
                }
                break;
            case OP_BANK_SWITCH:
                bank = n;
                next = BANK_WINDOW;
                break;
            case OP_END:
                run.ended = true;
                return run;
            default:
                run.faulted = true;
                run.faultAt = "opcode " + std::to_string(opcode) + " at bank " + std::to_string(bank) +
                              " address " + std::to_string(address);
                return run;
        }
        address = next;
    }
    return run;
}

}  // namespace zorv::test
