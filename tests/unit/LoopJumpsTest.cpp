/*
 * Checks that resolveJumps gives both ends of each loop the address just past its partner, and the
 * bank that partner is in. Programs pass through rewriteClearLoops and translate into one image,
 * whose jumps are resolved once at the end. Small cases are compared with addresses worked out by
 * hand, others with a slow walk that pairs loops by counting depth. Addresses are offsets in a
 * bank plus BANK_WINDOW, 0x4000.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "BufferFixture.h"
#include "TestFiles.h"
#include "codegen/LoopJumps.h"
#include "codegen/Translate.h"
#include "source/SourceCheck.h"

namespace zorv {
namespace {

using test::bufferOf;
using test::Bytes;

// The order matters: clear loops are rewritten first so that "[-]" becomes a single instruction
// and not a loop, and jumps are resolved after the last program, when every instruction has its
// place.
CodeImage compiled(const std::vector<std::string>& programs) {
    CodeImage image = makeCodeImage();
    for (const std::string& program : programs) {
        ByteBuffer buffer = bufferOf(program);
        rewriteClearLoops(buffer);
        EXPECT_TRUE(translate(image, buffer));
    }
    resolveJumps(image);
    return image;
}

struct Jump {
    std::uint16_t offset;
    std::uint16_t target;
    std::uint8_t targetBank;
};

// Lists loops in image order, bank by bank. The offset is relative to its bank, and that bank is
// not recorded, so offsets can drop from one element to the next.
std::vector<Jump> loopsOf(const CodeImage& image) {
    std::vector<Jump> jumps;
    for (const CodeBank& bank : image.banks) {
        for (const Instruction& i : bank.instructions) {
            if (i.opcode == OP_LOOP_BEGIN || i.opcode == OP_LOOP_END) {
                jumps.push_back({i.offset, i.target, i.targetBank});
            }
        }
    }
    return jumps;
}

void expectJumps(const CodeImage& image, const std::vector<Jump>& expected) {
    std::vector<Jump> actual = loopsOf(image);
    ASSERT_EQ(actual.size(), expected.size());
    for (std::size_t k = 0; k < actual.size(); ++k) {
        EXPECT_EQ(actual[k].offset, expected[k].offset) << "loop instruction " << k;
        EXPECT_EQ(actual[k].target, expected[k].target) << "loop instruction " << k;
        EXPECT_EQ(actual[k].targetBank, expected[k].targetBank) << "loop instruction " << k;
    }
}

TEST(ResolveJumps, NestedAndEmptyLoopsInOneBank) {
    expectJumps(compiled({"[[-]+]"}), {{0, 0x400A, 1}, {6, 0x4004, 1}});
    // "[" at 0 and 4, "+" at 8, "]" at 9 and 13: the outer "[" goes to 13 + 4 = 17, so 0x4011, and
    // the inner "]" back to 4 + 4 = 8, so 0x4008.
    expectJumps(compiled({"[[+]]"}), {{0, 0x4011, 1}, {4, 0x400D, 1}, {9, 0x4008, 1}, {13, 0x4004, 1}});
    // An empty loop has no body bytes, so its "]" at 4 targets itself, 0x4004.
    expectJumps(compiled({"[][]"}), {{0, 0x4008, 1}, {4, 0x4004, 1}, {8, 0x4010, 1}, {12, 0x400C, 1}});
    // "+++" is one instruction of 2 bytes, so the loop starts at 2.
    expectJumps(compiled({"+++[->+<]"}), {{2, 0x400E, 1}, {10, 0x4006, 1}});
}

TEST(ResolveJumps, WorkedExampleBytes) {
    CodeImage image = compiled({"[[-]+]"});
    Bytes bytes = test::capture([&](std::FILE* out) { writeBanks(image, out); });
    Bytes expected = test::bytesOf({0x12, 0x40, 0x0A, 0x01, 0x46, 0x08, 0x1D, 0x40, 0x04, 0x01, 0x53});
    expected.resize(BANK_SIZE, 0);
    EXPECT_EQ(bytes, expected);
}

TEST(ResolveJumps, LoopsOfEachProgramPairAmongThemselves) {
    CodeImage image = compiled({"[.]", "+[]"});
    // First program: [ at 0, . at 4, ] at 5, end at 9. Second: + at 10, [ at 11, ] at 15, end at 19.
    expectJumps(image, {{0, 0x4009, 1}, {5, 0x4004, 1}, {11, 0x4013, 1}, {15, 0x400F, 1}});
}

TEST(ResolveJumps, LoopSpanningTwoBanksNamesBothBanks) {
    CodeImage image = makeCodeImage();
    for (int i = 0; i < 16378; ++i) {
        emit(image, OP_OUTPUT, 1);
    }
    emit(image, OP_LOOP_BEGIN, 1);  // at 16378, used becomes 16382
    emit(image, OP_INC, 1);         // does not fit: bank switch at 16382
    emit(image, OP_LOOP_END, 1);
    emit(image, OP_END, 1);
    resolveJumps(image);
    ASSERT_EQ(image.banks.size(), 2u);
    // The "+" takes byte 0 of bank 2 and the loop end starts at byte 1, so the begin targets 1 +
    // 4, 0x4005 there. The end targets 16378 + 4 = 0x3FFE, so 0x7FFE in bank 1, where the bank
    // switch leads back into the body.
    expectJumps(image, {{16378, 0x4005, 2}, {1, 0x7FFE, 1}});
}

TEST(ResolveJumps, ImageWithoutLoopsIsUnchanged) {
    CodeImage image = compiled({"+>.<-,"});
    for (const Instruction& i : image.banks[0].instructions) {
        EXPECT_EQ(i.target, 0);
        EXPECT_EQ(i.targetBank, 0);
    }
}

// The plain walk from every OP_LOOP_BEGIN to its partner, kept as the reference.
void resolveByWalking(CodeImage& image) {
    for (std::size_t b = 0; b < image.banks.size(); ++b) {
        for (std::size_t i = 0; i < image.banks[b].instructions.size(); ++i) {
            Instruction& begin = image.banks[b].instructions[i];
            if (begin.opcode != OP_LOOP_BEGIN) continue;
            int depth = 0;
            // The walk starts on the begin itself, which brings depth to 1; it is back at 0 on the
            // partner. In "[[+]]" depth runs 1, 2, 1, 0.
            std::size_t q = b, j = i;
            for (;;) {
                Instruction& c = image.banks[q].instructions[j];
                if (c.opcode == OP_LOOP_BEGIN) ++depth;
                if (c.opcode == OP_LOOP_END && --depth == 0) {
                    begin.target = static_cast<std::uint16_t>(c.offset + c.size + BANK_WINDOW);
                    begin.targetBank = image.banks[q].number;
                    // One walk fills both ends, so loop ends need none of their own.
                    c.target = static_cast<std::uint16_t>(begin.offset + begin.size + BANK_WINDOW);
                    c.targetBank = image.banks[b].number;
                    break;
                }
                if (++j == image.banks[q].instructions.size()) {
                    j = 0;
                    // Without a partner the walk stops after the last bank and leaves the begin as
                    // it was.
                    if (++q == image.banks.size()) break;
                }
            }
        }
    }
}

void expectSameAsWalking(const std::vector<std::string>& programs) {
    CodeImage fast = compiled(programs);
    // Built by the same steps as the fast image, so a difference in targets comes from the pairing
    // alone.
    CodeImage reference = makeCodeImage();
    for (const std::string& program : programs) {
        ByteBuffer buffer = bufferOf(program);
        rewriteClearLoops(buffer);
        translate(reference, buffer);
    }
    resolveByWalking(reference);
    ASSERT_EQ(fast.banks.size(), reference.banks.size());
    for (std::size_t b = 0; b < fast.banks.size(); ++b) {
        const auto& a = fast.banks[b].instructions;
        const auto& r = reference.banks[b].instructions;
        ASSERT_EQ(a.size(), r.size());
        for (std::size_t i = 0; i < a.size(); ++i) {
            ASSERT_EQ(a[i].target, r[i].target) << "bank " << b + 1 << " instruction " << i;
            ASSERT_EQ(a[i].targetBank, r[i].targetBank) << "bank " << b + 1 << " instruction " << i;
        }
    }
}

TEST(ResolveJumps, AgreesWithTheWalkOnMixedPrograms) {
    expectSameAsWalking({"+[>[-]<[[.]]]", "[]", "", "[[[[>]<]+]-]", "++[>++[>+<-]<-]>>."});
}

// 100,000 nested loops take more than 24 banks; the walk above would need about 10^10 steps on
// them, so the check against it runs on a depth that spans banks but stays small.
TEST(ResolveJumps, DeepNestingAcrossBanksMatchesTheWalk) {
    // 5000 begins and 5000 ends of 4 bytes make 40,000 bytes, more than two banks of 16,384.
    std::string deep = std::string(5000, '[') + "+" + std::string(5000, ']');
    expectSameAsWalking({"-", deep, deep});
}

TEST(ResolveJumps, HundredThousandNestedLoopsPairOutsideIn) {
    const int depth = 100000;
    std::string program = std::string(depth, '[') + "." + std::string(depth, ']');
    CodeImage image = compiled({program});
    ASSERT_GT(image.banks.size(), 20u);

    // Collect the loop instructions in program order with their bank numbers.
    struct Located {
        const Instruction* instruction;
        std::uint8_t bank;
    };
    std::vector<Located> loops;
    for (const CodeBank& bank : image.banks) {
        // The loop variable has to be a reference: the address stored is that of the image's own
        // instruction, valid while the image is unchanged.
        for (const Instruction& i : bank.instructions) {
            if (i.opcode == OP_LOOP_BEGIN || i.opcode == OP_LOOP_END) loops.push_back({&i, bank.number});
        }
    }
    ASSERT_EQ(loops.size(), 2u * depth);
    // The k-th "[" pairs with the k-th "]" from the end.
    for (std::size_t k = 0; k < static_cast<std::size_t>(depth); ++k) {
        const Located& begin = loops[k];
        // For k = 0 this is the last "]", the partner of the outermost "[".
        const Located& end = loops[loops.size() - 1 - k];
        ASSERT_EQ(begin.instruction->target, end.instruction->offset + 4 + BANK_WINDOW) << k;
        ASSERT_EQ(begin.instruction->targetBank, end.bank) << k;
        ASSERT_EQ(end.instruction->target, begin.instruction->offset + 4 + BANK_WINDOW) << k;
        ASSERT_EQ(end.instruction->targetBank, begin.bank) << k;
    }
}

}  // namespace
}  // namespace zorv
