/*
 * Checks decodeInstruction from two sides: each table row is encoded and must read back the same,
 * and bytes that hold no whole instruction must be refused with the right status. The first
 * comparison goes through encodedForm, which turns an instruction back into bytes, so the encoder
 * serves as the reference for the decoder.
 */
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "codegen/Decode.h"

namespace zorv {
namespace {

using test::Bytes;
using test::bytesOf;

// The encoded fields of an instruction, as they would be encoded; the offset and size beside them.
struct Encoded {
    Bytes bytes;
    std::uint16_t offset;
    std::uint8_t size;
    bool operator==(const Encoded&) const = default;
};

Encoded encodedForm(const Instruction& instruction) {
    Encoded encoded{.bytes = {}, .offset = instruction.offset, .size = instruction.size};
    encodeInstruction(instruction, encoded.bytes);
    return encoded;
}

// Every row of the table read back from its own encoding, with fields that tell one byte from
// another, behind other bytes so that the offset counts.
TEST(DecodeInstruction, EveryOpcodeReadsBackFromItsEncoding) {
    for (const OpcodeInfo& info : OPCODES) {
        Instruction written{.opcode = info.value, .offset = 3, .size = info.length};
        // The field bytes 0xA7, 0xC2, 0x5B and 0x19 all differ, so a swapped or misplaced byte
        // shows up.
        if (info.encoding == Encoding::WithOperand) written.operand = 0xA7;
        if (info.encoding == Encoding::WithBank || info.encoding == Encoding::WithJumpTarget) written.targetBank = 0xC2;
        if (info.encoding == Encoding::WithJumpTarget) written.target = 0x5B19;
        Bytes bank = bytesOf({0x53, 0x53, 0x53});
        encodeInstruction(written, bank);
        // A byte follows the instruction, so the read cannot lean on the end of the bank for its
        // length.
        bank.push_back(0x99);

        DecodedInstruction read = decodeInstruction(bank, 3);
        ASSERT_EQ(read.status, DecodeStatus::Decoded) << info.name;
        EXPECT_EQ(encodedForm(read.instruction), encodedForm(written)) << info.name;
        // For opcodes without an operand this demands that the decoder leave the field at its
        // default.
        EXPECT_EQ(read.instruction.operand, written.operand) << info.name;
    }
}

TEST(DecodeInstruction, LoopTargetsGoHighByteFirst) {
    // 0x7F and 0xFE make 0x7FFE, and the bank number comes last.
    DecodedInstruction read = decodeInstruction(bytesOf({0x1D, 0x7F, 0xFE, 0x03}), 0);
    EXPECT_EQ(read.instruction.opcode, OP_LOOP_END);
    EXPECT_EQ(read.instruction.target, 0x7FFE);
    EXPECT_EQ(read.instruction.targetBank, 3);
}

TEST(DecodeInstruction, RefusesBytesOutsideTheSetAndInstructionsPastTheEnd) {
    struct Case {
        Bytes bank;
        std::uint16_t offset;
        DecodeStatus status;
    };
    // A leading 0x08 lies before offset 1 and must not affect the result. An offset equal to the
    // size, as in an empty bank at 0, counts as past the end.
    const Case cases[] = {
        {bytesOf({0x08, 0xFF}), 1, DecodeStatus::NotAnOpcode},
        {bytesOf({0x01}), 0, DecodeStatus::NotAnOpcode},
        {bytesOf({0x47}), 0, DecodeStatus::NotAnOpcode},
        {bytesOf({0x55, 0x00}), 0, DecodeStatus::NotAnOpcode},
        {bytesOf({0x08, 0x12, 0x40, 0x00}), 1, DecodeStatus::PastTheEnd},  // a loop needs 4 bytes
        {bytesOf({0x36}), 0, DecodeStatus::PastTheEnd},
        {bytesOf({0x4C}), 0, DecodeStatus::PastTheEnd},
        {bytesOf({0x08}), 1, DecodeStatus::PastTheEnd},
        {Bytes{}, 0, DecodeStatus::PastTheEnd},
        {bytesOf({0x00, 0x53}), 1, DecodeStatus::Decoded},  // the last byte, whole
        {bytesOf({0x08, 0x2E, 0x05}), 1, DecodeStatus::Decoded},
    };
    for (const Case& c : cases) {
        DecodedInstruction read = decodeInstruction(c.bank, c.offset);
        EXPECT_EQ(read.status, c.status) << "offset " << c.offset << " of " << c.bank.size() << " bytes";
        // The offset is filled in for refused bytes as well.
        EXPECT_EQ(read.instruction.offset, c.offset);
    }
    EXPECT_EQ(decodeInstruction(bytesOf({0x08, 0xFF}), 1).instruction.opcode, 0xFF) << "the byte met, for a message";
}

}  // namespace
}  // namespace zorv
