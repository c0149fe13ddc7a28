/*
 * Executes the bytecode of one database entry directly from the ROM bytes. The database reader
 * supplies the starting bank and address, then each pass of the loop decodes the instruction at
 * the current bank and offset, applies it to the tape and moves to the next offset. Jumps and bank
 * switches replace that offset, and with it the bank. A run stops at OP_END, at a fault or at the
 * step limit; when neither flag is set in the result, the limit was reached.
 */
#include "ImageInterpreter.h"

#include "RuntimeInterface.h"
#include "codegen/CodeBanks.h"
#include "codegen/Decode.h"
#include "rom/DatabaseReader.h"
#include "rom/ProgramWalk.h"

namespace zorv::test {

ImageRun interpretImage(const std::vector<std::uint8_t>& rom, int entry, long long stepLimit, runtime::Model model) {
    const int TAPE = runtime::tapeSize(model);
    ImageRun run;
    DatabaseReading reading = readFileDatabase(rom);
    // The cast turns a negative entry into a huge value, so this one comparison rejects both ends
    // of the range.
    if (reading.fault != DatabaseFault::None ||
        static_cast<std::size_t>(entry) >= reading.database.entries.size()) {
        run.faulted = true;
        run.faultAt = "entry " + std::to_string(entry) + " of the database: " + describeFault(reading);
        return run;
    }
    const FileDatabaseEntry& start = reading.database.entries[static_cast<std::size_t>(entry)];
    std::uint8_t bank = start.bank;
    // Database addresses are absolute within the bank window, while the decoder takes an offset
    // from the start of the bank.
    auto offset = static_cast<std::uint16_t>(start.entryAddress - BANK_WINDOW);

    std::vector<std::uint8_t> tape(TAPE, 0);
    int cell = 0;
    for (; run.executed < stepLimit; ++run.executed) {
        DecodedInstruction decoded = decodeInstruction(bankBytes(rom, bank), offset);
        const Instruction& instruction = decoded.instruction;
        if (decoded.status != DecodeStatus::Decoded) {
            run.faulted = true;
            run.faultAt = (decoded.status == DecodeStatus::NotAnOpcode ? "opcode " + std::to_string(instruction.opcode)
                                                                       : std::string("the end of the bank")) +
                          " at " + bankAddress(bank, static_cast<std::uint16_t>(BANK_WINDOW + offset));
            return run;
        }
        int n = instruction.operand;
        auto next = static_cast<std::uint16_t>(offset + instruction.size);
        switch (instruction.opcode) {
            case OP_RIGHT:
                cell = (cell + 1) % TAPE;
                break;
            case OP_LEFT:
                // Adding TAPE first keeps the left side of % from going negative: from cell 0 the
                // result is TAPE - 1, not -1.
                cell = (cell + TAPE - 1) % TAPE;
                break;
            case OP_INC:
                ++tape[cell];
                break;
            case OP_DEC:
                --tape[cell];
                break;
            case OP_RIGHT_N:
                cell = (cell + n) % TAPE;
                break;
            case OP_LEFT_N:
                cell = (cell + TAPE - n) % TAPE;
                break;
            case OP_INC_N:
                tape[cell] = static_cast<std::uint8_t>(tape[cell] + n);
                break;
            case OP_DEC_N:
                tape[cell] = static_cast<std::uint8_t>(tape[cell] - n);
                break;
            case OP_OUTPUT:
                run.output += static_cast<char>(tape[cell]);
                break;
            case OP_INPUT:
                break;
            case OP_CLEAR:
                tape[cell] = 0;
                break;
            case OP_LOOP_BEGIN:
            case OP_LOOP_END:
                // One test serves both brackets: OP_LOOP_BEGIN jumps when the cell is 0,
                // OP_LOOP_END when it is not. With a cell of 5, the begin compares false with true
                // and falls through, while the end compares false with false and jumps.
                if ((tape[cell] == 0) == (instruction.opcode == OP_LOOP_BEGIN)) {
                    next = static_cast<std::uint16_t>(instruction.target - BANK_WINDOW);
                    bank = instruction.targetBank;
                }
                break;
            case OP_BANK_SWITCH:
                bank = instruction.targetBank;
                next = 0;
                break;
            case OP_END:
                // Returning here skips the loop's increment, which leaves OP_END out of the
                // executed count.
                run.ended = true;
                return run;
        }
        offset = next;
    }
    return run;
}

}  // namespace zorv::test
