#include "codegen/Bytecode.h"

#include <cstdio>

namespace zorv {

const OpcodeInfo* findOpcode(std::uint8_t value) {
    for (const OpcodeInfo& info : OPCODES) {
        if (info.value == value) {
            return &info;
        }
    }
    return nullptr;
}

namespace {

// The three lengths of the size rule, read from the table. Outside the loops the rule goes by the
// operand, not by the opcode: every instruction without an operand is as long as OP_INC, every
// run form as long as OP_INC_N, and the translator gives operand 1 to the former and 2 to 255 to
// the latter. So the rule gives each instruction that the translator makes its table length.
constexpr std::uint8_t LOOP_LENGTH = opcodeInfo(OP_LOOP_BEGIN).length;
constexpr std::uint8_t SINGLE_LENGTH = opcodeInfo(OP_INC).length;
constexpr std::uint8_t RUN_LENGTH = opcodeInfo(OP_INC_N).length;

consteval bool rowsKeepTheSizeRule() {
    for (const OpcodeInfo& info : OPCODES) {
        bool kept = true;
        switch (info.encoding) {
            case Encoding::OpcodeOnly:
                kept = info.length == SINGLE_LENGTH;
                break;
            case Encoding::WithOperand:
                kept = info.length == RUN_LENGTH;
                break;
            case Encoding::WithJumpTarget:
                kept = info.length == LOOP_LENGTH && (info.value == OP_LOOP_BEGIN || info.value == OP_LOOP_END);
                break;
            case Encoding::WithBank:
                kept = info.value == OP_BANK_SWITCH;  // placed by appendToBank, never sized here
                break;
        }
        if (!kept) {
            return false;
        }
    }
    return true;
}
static_assert(rowsKeepTheSizeRule(), "a row of OPCODES has a length that instructionSize does not give it");

}  // namespace

InstructionShape instructionSize(std::uint8_t opcode, std::uint8_t operand) {
    if (opcode == OP_LOOP_BEGIN || opcode == OP_LOOP_END) {
        return {LOOP_LENGTH, 1};
    }
    return {operand == 1 ? SINGLE_LENGTH : RUN_LENGTH, operand};
}

void encodeInstruction(const Instruction& instruction, std::vector<std::uint8_t>& out) {
    const OpcodeInfo* info = findOpcode(instruction.opcode);
    if (info == nullptr) {
        return;
    }
    out.push_back(instruction.opcode);
    switch (info->encoding) {
        case Encoding::OpcodeOnly:
            break;
        case Encoding::WithOperand:
            out.push_back(instruction.operand);
            break;
        case Encoding::WithBank:
            out.push_back(instruction.targetBank);
            break;
        case Encoding::WithJumpTarget:
            out.push_back(static_cast<std::uint8_t>(instruction.target >> 8));
            out.push_back(static_cast<std::uint8_t>(instruction.target & 0xFF));
            out.push_back(instruction.targetBank);
            break;
    }
}

std::string bankAddress(std::uint8_t bank, std::uint16_t address) {
    char text[16];
    std::snprintf(text, sizeof text, "%u:%04X", unsigned{bank}, unsigned{address});
    return text;
}

std::string disassemble(const Instruction& instruction) {
    const OpcodeInfo* info = findOpcode(instruction.opcode);
    char text[64];
    if (info == nullptr) {
        std::snprintf(text, sizeof text, "?? %02X", instruction.opcode);
        return text;
    }
    switch (info->encoding) {
        case Encoding::OpcodeOnly:
            return info->name;
        case Encoding::WithOperand:
            std::snprintf(text, sizeof text, "%s %u", info->name, unsigned{instruction.operand});
            break;
        case Encoding::WithBank:
            std::snprintf(text, sizeof text, "%s -> %u", info->name, unsigned{instruction.targetBank});
            break;
        case Encoding::WithJumpTarget:
            return std::string(info->name) + " -> " + bankAddress(instruction.targetBank, instruction.target);
    }
    return text;
}

}  // namespace zorv
