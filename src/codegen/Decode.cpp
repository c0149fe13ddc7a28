/*
 * Rebuilds one instruction from raw bank bytes: the first byte selects the table entry, whose
 * length and encoding say how many bytes follow and which fields they fill. The early returns
 * leave size at its default.
 */
#include "codegen/Decode.h"

namespace zorv {

DecodedInstruction decodeInstruction(std::span<const std::uint8_t> bank, std::uint16_t offset) {
    DecodedInstruction decoded{.instruction = Instruction{.offset = offset}};
    Instruction& instruction = decoded.instruction;
    if (offset >= bank.size()) {
        decoded.status = DecodeStatus::PastTheEnd;
        return decoded;
    }
    instruction.opcode = bank[offset];
    const OpcodeInfo* info = findOpcode(instruction.opcode);
    if (info == nullptr) {
        decoded.status = DecodeStatus::NotAnOpcode;
        return decoded;
    }
    // The offset is already known to lie inside the bank, so this subtraction cannot wrap below
    // zero.
    if (bank.size() - offset < info->length) {
        decoded.status = DecodeStatus::PastTheEnd;
        return decoded;
    }
    std::span<const std::uint8_t> bytes = bank.subspan(offset, info->length);
    instruction.size = info->length;
    switch (info->encoding) {
        case Encoding::OpcodeOnly:
            break;
        case Encoding::WithOperand:
            instruction.operand = bytes[1];
            break;
        case Encoding::WithBank:
            instruction.targetBank = bytes[1];
            break;
        case Encoding::WithJumpTarget:
            // The high byte comes first: 0x41 then 0x23 gives target 0x4123.
            instruction.target = static_cast<std::uint16_t>(bytes[1] << 8 | bytes[2]);
            instruction.targetBank = bytes[3];
            break;
    }
    return decoded;
}

}  // namespace zorv
