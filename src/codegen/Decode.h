// Reading an instruction back from the bytes of a bank, with the encodings of the opcode table: the
// inverse of encodeInstruction, for the tools and tests that look at a finished image.
#pragma once

#include <cstdint>
#include <span>

#include "codegen/Bytecode.h"

namespace zorv {

enum class DecodeStatus : std::uint8_t {
    Decoded,
    NotAnOpcode,  // the first byte is outside the instruction set
    PastTheEnd,   // the instruction, or its first byte, lies past the end of the bytes given
};

struct DecodedInstruction {
    DecodeStatus status = DecodeStatus::Decoded;
    // When decoded: every field as the compiler held it, `offset` the position it was read at and
    // `size` the table's length. Otherwise only `opcode` (the byte met) and `offset` are set.
    Instruction instruction;
};

// Decodes the instruction whose first byte is at `offset` of `bank`, the bytes of one bank (fewer
// than BANK_SIZE where an image ends early).
DecodedInstruction decodeInstruction(std::span<const std::uint8_t> bank, std::uint16_t offset);

}  // namespace zorv
