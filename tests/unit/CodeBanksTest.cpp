/*
 * Checks how emitted instructions are laid out in fixed-size banks and written out. emit appends
 * to the last bank and, when an instruction does not fit, closes that bank with a bank switch and
 * puts the instruction at the start of a new one. The tests fill banks to just below the edge,
 * then look at the recorded instructions or at the bytes from writeBanks.
 */
#include <gtest/gtest.h>

#include "TestFiles.h"
#include "codegen/CodeBanks.h"

namespace zorv {
namespace {

using test::Bytes;

Bytes bankBytes(const CodeImage& image) {
    return test::capture([&](std::FILE* out) { writeBanks(image, out); });
}

// An image whose last bank stands at `used`, made of one-byte OP_OUTPUT instructions.
CodeImage filledTo(int used) {
    // Each instruction takes one byte, so `used` equals the loop count only up to 16382; beyond
    // that emit would move on to a second bank.
    CodeImage image = makeCodeImage();
    for (int i = 0; i < used; ++i) {
        emit(image, OP_OUTPUT, 1);
    }
    return image;
}

TEST(CodeImage, NewImageIsOneEmptyBankOfZeros) {
    CodeImage image = makeCodeImage();
    ASSERT_EQ(image.banks.size(), 1u);
    EXPECT_EQ(image.banks[0].number, 1);
    EXPECT_EQ(image.banks[0].used, 0);
    EXPECT_TRUE(image.banks[0].instructions.empty());
    EXPECT_EQ(bankBytes(image), Bytes(BANK_SIZE, 0));
}

// Offsets are running sums of the sizes: 4, 1 and 2 bytes place the instructions at 0, 4 and 5 and
// leave `used` at 7. The loop's operand 9 is recorded as 1.
TEST(Emit, RecordsSizeAndOperandFromTheSizeRule) {
    CodeImage image = makeCodeImage();
    emit(image, OP_LOOP_BEGIN, 9);
    emit(image, OP_OUTPUT, 1);
    emit(image, OP_INC_N, 7);
    const auto& list = image.banks[0].instructions;
    ASSERT_EQ(list.size(), 3u);
    EXPECT_EQ(list[0].size, 4);
    EXPECT_EQ(list[0].operand, 1);
    EXPECT_EQ(list[1].offset, 4);
    EXPECT_EQ(list[1].size, 1);
    EXPECT_EQ(list[2].offset, 5);
    EXPECT_EQ(list[2].size, 2);
    EXPECT_EQ(image.banks[0].used, 7);
}

// Where the bank switch falls, by the fill before the instruction and its size.
TEST(Emit, BankEdgeTable) {
    struct Case {
        int usedBefore;
        std::uint8_t opcode, operand;
        bool switches;
    };
    // An instruction stays if it ends at or before 16382, which keeps the last two bytes of a
    // 16384-byte bank free for the switch. A loop at 16378 ends exactly there and stays; at 16379
    // it would end at 16383 and moves. Two-byte forms first move at 16381, one-byte forms at
    // 16382.
    const Case cases[] = {
        {16378, OP_LOOP_BEGIN, 1, false}, {16378, OP_INC_N, 2, false}, {16378, OP_INC, 1, false},
        {16379, OP_LOOP_BEGIN, 1, true},  {16379, OP_INC_N, 2, false}, {16379, OP_INC, 1, false},
        {16380, OP_LOOP_END, 1, true},    {16380, OP_INC_N, 2, false}, {16380, OP_INC, 1, false},
        {16381, OP_LOOP_BEGIN, 1, true},  {16381, OP_INC_N, 2, true},  {16381, OP_INC, 1, false},
        {16382, OP_LOOP_BEGIN, 1, true},  {16382, OP_INC_N, 2, true},  {16382, OP_INC, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "used " << c.usedBefore << " opcode " << int{c.opcode});
        CodeImage image = filledTo(c.usedBefore);
        ASSERT_TRUE(emit(image, c.opcode, c.operand));
        const CodeBank& first = image.banks[0];
        if (!c.switches) {
            ASSERT_EQ(image.banks.size(), 1u);
            EXPECT_EQ(first.instructions.back().opcode, c.opcode);
            EXPECT_EQ(first.instructions.back().offset, c.usedBefore);
            continue;
        }
        ASSERT_EQ(image.banks.size(), 2u);
        const Instruction& bankSwitch = first.instructions.back();
        EXPECT_EQ(bankSwitch.opcode, OP_BANK_SWITCH);
        EXPECT_EQ(bankSwitch.offset, c.usedBefore);
        EXPECT_EQ(bankSwitch.targetBank, 2);
        EXPECT_EQ(bankSwitch.operand, c.operand);  // carried along from the refused instruction
        EXPECT_EQ(bankSwitch.target, 0);
        // The switch itself takes 2 bytes: with 16379 used before it, 3 bytes remain.
        EXPECT_EQ(remaining(first), BANK_SIZE - c.usedBefore - 2);
        const CodeBank& second = image.banks[1];
        EXPECT_EQ(second.number, 2);
        ASSERT_EQ(second.instructions.size(), 1u);
        EXPECT_EQ(second.instructions[0].opcode, c.opcode);
        EXPECT_EQ(second.instructions[0].offset, 0);
    }
}

TEST(Emit, WorkedExampleAcrossTwoBanks) {
    CodeImage image = filledTo(16380);
    emit(image, OP_LOOP_BEGIN, 1);
    emit(image, OP_LOOP_END, 1);
    emit(image, OP_END, 1);
    ASSERT_EQ(image.banks.size(), 2u);
    // The first bank ends at 16380 + 2 for the switch; the second holds two loops and the end, 4 +
    // 4 + 1 = 9.
    EXPECT_EQ(image.banks[0].used, 16382);
    EXPECT_EQ(image.banks[1].used, 9);

    Bytes bytes = bankBytes(image);
    ASSERT_EQ(bytes.size(), 2u * BANK_SIZE);
    // 0x44 is OP_OUTPUT from the filling. The switch 4C 02 is followed by two zeros that complete
    // the first bank, and the loops keep zero operands because no jumps have been resolved.
    Bytes expected(16380, 0x44);
    for (int b : {0x4C, 0x02, 0x00, 0x00}) expected.push_back(static_cast<std::uint8_t>(b));
    for (int b : {0x12, 0, 0, 0, 0x1D, 0, 0, 0, 0x53}) expected.push_back(static_cast<std::uint8_t>(b));
    expected.resize(2u * BANK_SIZE, 0);
    EXPECT_EQ(bytes, expected);
}

// With 16382 bytes used, the switch fills the bank to exactly 16384, so its two bytes come last
// and the next bank's first byte follows at index 16384.
TEST(WriteBanks, FullBankGetsNoZeroFillAndBanksAreWholeSize) {
    CodeImage image = filledTo(16382);
    emit(image, OP_END, 1);
    EXPECT_EQ(image.banks[0].used, BANK_SIZE);
    EXPECT_EQ(remaining(image.banks[0]), 0);
    Bytes bytes = bankBytes(image);
    ASSERT_EQ(bytes.size(), 2u * BANK_SIZE);
    EXPECT_EQ(bytes[16382], 0x4C);
    EXPECT_EQ(bytes[16383], 0x02);
    EXPECT_EQ(bytes[16384], 0x53);
}

TEST(WriteBanks, OnlyEndIsOneByteThenZeros) {
    CodeImage image = makeCodeImage();
    emit(image, OP_END, 1);
    Bytes expected(BANK_SIZE, 0);
    expected[0] = 0x53;
    EXPECT_EQ(bankBytes(image), expected);
}

// A bank number is encoded in a single byte, so 255 is the highest that fits. addBank reports the
// limit by returning false, which ends the loop.
TEST(AddBank, NumbersBanksUpToTwoHundredFiftyFiveAndNoFurther) {
    CodeImage image = makeCodeImage();
    while (addBank(image)) {
    }
    ASSERT_EQ(image.banks.size(), 255u);
    for (std::size_t k = 0; k < image.banks.size(); ++k) {
        EXPECT_EQ(image.banks[k].number, k + 1);
    }
}

TEST(Emit, RefusesTheInstructionThatWouldNeedA256thBank) {
    CodeImage image = makeCodeImage();
    while (addBank(image)) {
    }
    // Only the last of the 255 banks is filled, because emit appends there; the earlier ones stay
    // empty.
    for (int i = 0; i < BANK_FILL_LIMIT; ++i) {
        ASSERT_TRUE(emit(image, OP_INC, 1));
    }
    std::size_t before = lastBank(image).instructions.size();
    EXPECT_FALSE(emit(image, OP_INC, 1));
    EXPECT_EQ(image.banks.size(), 255u);
    // An unchanged count shows that the refusal left no bank switch behind pointing to a bank that
    // does not exist.
    EXPECT_EQ(lastBank(image).instructions.size(), before);
    EXPECT_EQ(lastBank(image).used, BANK_FILL_LIMIT);
}

}  // namespace
}  // namespace zorv
