/*
 * Checks the size rule for instructions, the bytes they are encoded to, and that the opcode table
 * agrees with both. The tests build instructions by hand, without a code image, so loop targets
 * and bank numbers are plain inputs here.
 */
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "codegen/Bytecode.h"

namespace zorv {
namespace {

using test::Bytes;
using test::bytesOf;

TEST(InstructionSize, LoopsAreFourBytesWithOperandOneOthersGoByOperand) {
    struct Case {
        std::uint8_t opcode, operand, size, recorded;
    };
    // Each row gives opcode, operand, expected size and expected recorded operand. A loop given
    // operand 7 still takes 4 bytes and records 1, whereas OP_RIGHT with operand 3 takes 2 bytes
    // and keeps the 3.
    const Case cases[] = {
        {OP_LOOP_END, 7, 4, 1},  {OP_LOOP_BEGIN, 1, 4, 1}, {OP_LOOP_BEGIN, 0, 4, 1},
        {OP_OUTPUT, 1, 1, 1},    {OP_INC_N, 2, 2, 2},      {OP_LEFT_N, 255, 2, 255},
        {OP_END, 1, 1, 1},       {OP_RIGHT, 3, 2, 3},
        // By the operand, not by the table: a run form with operand 1 is one byte.
        {OP_INC_N, 1, 1, 1},     {OP_DEC_N, 1, 1, 1},
    };
    for (const Case& c : cases) {
        InstructionShape shape = instructionSize(c.opcode, c.operand);
        // The int conversion prints the opcode as a number; a std::uint8_t would be streamed as a
        // character.
        EXPECT_EQ(shape.size, c.size) << int{c.opcode} << " operand " << int{c.operand};
        EXPECT_EQ(shape.operand, c.recorded) << int{c.opcode};
    }
}

TEST(EncodeInstruction, WritesTheBytesOfEachOpcode) {
    struct Case {
        Instruction instruction;
        Bytes bytes;
    };
    // In an instruction the third value is the operand, the fourth the target bank, the fifth the
    // size and the sixth the target. A loop writes its target high byte first and then the bank:
    // 0x7FFE in bank 3 becomes 7F FE 03.
    const Case cases[] = {
        {{OP_END, 0, 1, 0, 1}, bytesOf({0x53})},
        {{OP_CLEAR, 0, 1, 0, 1}, bytesOf({0x46})},
        {{OP_RIGHT, 0, 1, 0, 1}, bytesOf({0x00})},
        {{OP_LEFT, 0, 1, 0, 1}, bytesOf({0x04})},
        {{OP_INC, 0, 1, 0, 1}, bytesOf({0x08})},
        {{OP_DEC, 0, 1, 0, 1}, bytesOf({0x0D})},
        {{OP_OUTPUT, 0, 1, 0, 1}, bytesOf({0x44})},
        {{OP_INPUT, 0, 1, 0, 1}, bytesOf({0x45})},
        {{OP_INC_N, 0, 255, 0, 2}, bytesOf({0x36, 0xFF})},
        {{OP_RIGHT_N, 0, 2, 0, 2}, bytesOf({0x2E, 0x02})},
        {{OP_LEFT_N, 0, 3, 0, 2}, bytesOf({0x54, 0x03})},
        {{OP_DEC_N, 0, 9, 0, 2}, bytesOf({0x3D, 0x09})},
        {{OP_LOOP_BEGIN, 0, 1, 1, 4, 0x400A}, bytesOf({0x12, 0x40, 0x0A, 0x01})},
        {{OP_LOOP_END, 0, 1, 3, 4, 0x7FFE}, bytesOf({0x1D, 0x7F, 0xFE, 0x03})},
        // An unresolved loop keeps its zeros; a bank switch leaves its operand out.
        {{OP_LOOP_BEGIN, 0, 1, 0, 4, 0}, bytesOf({0x12, 0x00, 0x00, 0x00})},
        {{OP_BANK_SWITCH, 0, 77, 2, 2}, bytesOf({0x4C, 0x02})},
        // Outside the instruction set: nothing.
        {{0x01, 0, 1, 0, 1}, Bytes{}},
        {{0xFF, 0, 5, 0, 2}, Bytes{}},
    };
    for (const Case& c : cases) {
        Bytes out;
        encodeInstruction(c.instruction, out);
        EXPECT_EQ(out, c.bytes) << disassemble(c.instruction);
    }
}

TEST(Opcodes, TableLengthsMatchTheSizeRule) {
    for (const OpcodeInfo& info : OPCODES) {
        Bytes out;
        // Operand 2 is given to every opcode, so the output length must follow from the opcode's
        // form and match the table's length.
        Instruction instruction{info.value, 0, 2, 0, info.length};
        encodeInstruction(instruction, out);
        EXPECT_EQ(out.size(), info.length) << info.name;
        // Comparing addresses also catches a value listed twice, since the lookup could return
        // only one of the two entries.
        EXPECT_EQ(findOpcode(info.value), &info);
    }
    EXPECT_EQ(std::size(OPCODES), 15u);
}

}  // namespace
}  // namespace zorv
