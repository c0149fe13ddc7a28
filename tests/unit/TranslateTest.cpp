/*
 * Checks the step that turns a source, with its clear loops already rewritten, into instructions
 * placed in code banks. Each instruction lies where the one before it ended, runs of the same > <
 * + or - fold into one instruction with a count, and OP_END closes the program. The CodeImage
 * carries state between calls: a further program continues where the last one stopped. Jumps are
 * not resolved here, so opcode, operand and offset are compared but not jump targets.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "BufferFixture.h"
#include "codegen/Translate.h"

namespace zorv {
namespace {

using test::bufferOf;

struct Placed {
    std::uint8_t opcode;
    std::uint8_t operand;
    std::uint16_t offset;
    // EXPECT_EQ on whole vectors compares their elements with this.
    bool operator==(const Placed&) const = default;
};

// Lets a failed comparison show readable instructions. Instruction takes the offset before the
// operand, the reverse of Placed, and its last two values are fixed because Placed does not carry
// them.
std::ostream& operator<<(std::ostream& out, const Placed& p) {
    Instruction instruction{p.opcode, p.offset, p.operand, 0, 1};
    return out << disassemble(instruction) << " @" << p.offset;
}

std::vector<Placed> translated(const std::string& rewritten) {
    CodeImage image = makeCodeImage();
    ByteBuffer buffer = bufferOf(rewritten);
    EXPECT_TRUE(translate(image, buffer));
    std::vector<Placed> placed;
    // Only the first bank is read, so the source must fit in it; instructions in later banks would
    // be missing from the result.
    for (const Instruction& i : image.banks[0].instructions) {
        placed.push_back({i.opcode, i.operand, i.offset});
    }
    return placed;
}

struct TranslateCase {
    std::string buffer;
    std::vector<Placed> expected;
};

TEST(Translate, BuffersBecomeTheirInstructions) {
    // Offsets count code bytes, not source bytes: the three bytes of a rewritten clear loop become
    // one, and a loop bracket takes four. In "+++[->+<]" the folded run takes 0 and 1, the '[' 2
    // to 5, the body 6 to 9 and the ']' 10 to 13, which puts OP_END at 14.
    const TranslateCase cases[] = {
        {"", {{OP_END, 1, 0}}},
        {"><", {{OP_RIGHT, 1, 0}, {OP_LEFT, 1, 1}, {OP_END, 1, 2}}},
        {">>>><<", {{OP_RIGHT_N, 4, 0}, {OP_LEFT_N, 2, 2}, {OP_END, 1, 4}}},
        {"z?\?", {{OP_CLEAR, 1, 0}, {OP_END, 1, 1}}},
        {"-z?\?-", {{OP_DEC, 1, 0}, {OP_CLEAR, 1, 1}, {OP_DEC, 1, 2}, {OP_END, 1, 3}}},
        {"+z?\?+", {{OP_INC, 1, 0}, {OP_CLEAR, 1, 1}, {OP_INC, 1, 2}, {OP_END, 1, 3}}},
        {"+-", {{OP_INC, 1, 0}, {OP_DEC, 1, 1}, {OP_END, 1, 2}}},
        {"-+<>", {{OP_DEC, 1, 0}, {OP_INC, 1, 1}, {OP_LEFT, 1, 2}, {OP_RIGHT, 1, 3}, {OP_END, 1, 4}}},
        {"---", {{OP_DEC_N, 3, 0}, {OP_END, 1, 2}}},
        {".,", {{OP_OUTPUT, 1, 0}, {OP_INPUT, 1, 1}, {OP_END, 1, 2}}},
        {"[[", {{OP_LOOP_BEGIN, 1, 0}, {OP_LOOP_BEGIN, 1, 4}, {OP_END, 1, 8}}},
        {"+++[->+<]",
         {{OP_INC_N, 3, 0},
          {OP_LOOP_BEGIN, 1, 2},
          {OP_DEC, 1, 6},
          {OP_RIGHT, 1, 7},
          {OP_INC, 1, 8},
          {OP_LEFT, 1, 9},
          {OP_LOOP_END, 1, 10},
          {OP_END, 1, 14}}},
    };
    for (const TranslateCase& c : cases) {
        EXPECT_EQ(translated(c.buffer), c.expected) << "buffer \"" << c.buffer << "\"";
    }
}

TEST(Translate, RunsFoldInPiecesOf255) {
    // A run is cut after 255, the most a one-byte count can hold, and a rest of 1 takes the
    // shorter plain form. So 256 gives OP_INC_N 255 at 0, OP_INC at 2 and OP_END at 3.
    const std::pair<int, std::vector<Placed>> cases[] = {
        {1, {{OP_INC, 1, 0}, {OP_END, 1, 1}}},
        {2, {{OP_INC_N, 2, 0}, {OP_END, 1, 2}}},
        {254, {{OP_INC_N, 254, 0}, {OP_END, 1, 2}}},
        {255, {{OP_INC_N, 255, 0}, {OP_END, 1, 2}}},
        {256, {{OP_INC_N, 255, 0}, {OP_INC, 1, 2}, {OP_END, 1, 3}}},
        {257, {{OP_INC_N, 255, 0}, {OP_INC_N, 2, 2}, {OP_END, 1, 4}}},
        {510, {{OP_INC_N, 255, 0}, {OP_INC_N, 255, 2}, {OP_END, 1, 4}}},
        {511, {{OP_INC_N, 255, 0}, {OP_INC_N, 255, 2}, {OP_INC, 1, 4}, {OP_END, 1, 5}}},
    };
    for (const auto& [n, expected] : cases) {
        EXPECT_EQ(translated(std::string(static_cast<std::size_t>(n), '+')), expected) << n << " plus signs";
    }
    // Each of the four run commands folds into its own form.
    EXPECT_EQ(translated(std::string(300, '<')),
              (std::vector<Placed>{{OP_LEFT_N, 255, 0}, {OP_LEFT_N, 45, 2}, {OP_END, 1, 4}}));
    // A full piece followed by another command must not leave an empty piece behind, and the new
    // run counts from the start.
    EXPECT_EQ(translated(std::string(255, '>') + std::string(255, '-')),
              (std::vector<Placed>{{OP_RIGHT_N, 255, 0}, {OP_DEC_N, 255, 2}, {OP_END, 1, 4}}));
}

// The size rule goes by the operand, the table by the opcode; they agree on everything that the
// translator makes. Runs of every length up to past one fold, every other command, and a source
// long enough to need a bank switch reach every row of the table.
TEST(Translate, EveryInstructionHasItsTableLength) {
    std::vector<std::string> sources = {"z?\?.,[]", std::string(BANK_SIZE, '.')};
    for (char command : {'>', '<', '+', '-'}) {
        // The longest run splits into 255, 255 and 1, so both the folded and the plain form follow
        // a full piece.
        for (std::size_t n = 1; n <= 2 * MAX_RUN + 1; ++n) {
            sources.push_back(std::string(n, command));
        }
    }
    std::set<std::uint8_t> seen;
    for (const std::string& source : sources) {
        CodeImage image = makeCodeImage();
        ByteBuffer buffer = bufferOf(source);
        ASSERT_TRUE(translate(image, buffer));
        for (const CodeBank& bank : image.banks) {
            for (const Instruction& instruction : bank.instructions) {
                const OpcodeInfo* info = findOpcode(instruction.opcode);
                // Stops the test before info is read through a null pointer. The int makes the
                // opcode print as a number, not as a character.
                ASSERT_NE(info, nullptr) << int{instruction.opcode};
                EXPECT_EQ(instruction.size, info->length)
                    << disassemble(instruction) << " from " << source.size() << " bytes";
                seen.insert(instruction.opcode);
            }
        }
    }
    // Just opcodes found in the table get into the set, so equal sizes mean that every row was
    // reached.
    EXPECT_EQ(seen.size(), std::size(OPCODES));
}

TEST(Translate, SecondProgramContinuesInTheLastBank) {
    CodeImage image = makeCodeImage();
    ByteBuffer first = bufferOf("++");
    ByteBuffer second = bufferOf(".");
    translate(image, first);
    translate(image, second);
    const auto& list = image.banks[0].instructions;
    // "++" takes two bytes and its OP_END the third, so the second program begins at offset 3, as
    // the third instruction in the list.
    ASSERT_EQ(list.size(), 4u);
    EXPECT_EQ(list[2].opcode, OP_OUTPUT);
    EXPECT_EQ(list[2].offset, 3);
    EXPECT_EQ(list[3].opcode, OP_END);
}

TEST(Translate, ReportsWhenTheCodeOutgrowsTheBanks) {
    CodeImage image = makeCodeImage();
    // 255 banks of single-byte instructions hold about 4 million of them; "+>" never folds.
    std::string huge;
    // That is 4177952 instructions, 32 more than the 4177920 bytes of 255 banks, even before the
    // bank switches take their share.
    for (int i = 0; i < 255 * 16384 / 2 + 16; ++i) {
        huge += "+>";
    }
    ByteBuffer buffer = bufferOf(huge);
    EXPECT_FALSE(translate(image, buffer));
    EXPECT_EQ(image.banks.size(), 255u);
    // Bank numbers are single bytes, so 255 is the last; one more would wrap to 0.
    EXPECT_EQ(image.banks.back().number, 255);
}

TEST(Translate, ForeignByteIsReportedAndSkipped) {
    testing::internal::CaptureStdout();
    // translated() also expects success, so a foreign byte does not make translation fail. It
    // takes no code space but does end the run: two single OP_INC come out, not one OP_INC_N with
    // a count of 2.
    std::vector<Placed> placed = translated("+A+");
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "\nParse error: Invalid opcode 65\n");
    EXPECT_EQ(placed, (std::vector<Placed>{{OP_INC, 1, 0}, {OP_INC, 1, 1}, {OP_END, 1, 2}}));
}

}  // namespace
}  // namespace zorv
