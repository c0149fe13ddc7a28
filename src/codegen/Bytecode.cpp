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

InstructionShape instructionSize(std::uint8_t opcode, std::uint8_t operand) {
    if (opcode == OP_LOOP_BEGIN || opcode == OP_LOOP_END) {
        return {4, 1};
    }
    return {static_cast<std::uint8_t>(operand == 1 ? 1 : 2), operand};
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
