#include <gtest/gtest.h>

#include "CompiledImage.h"
#include "rom/ProgramWalk.h"

namespace zorv {
namespace {

using test::Bytes;

struct Step {
    std::uint8_t bank;
    Instruction instruction;
};

// An instruction as the image holds it: where it lies and its bytes (a bank switch's operand is
// not encoded, so it does not count).
std::string form(std::uint8_t bank, const Instruction& instruction) {
    Bytes bytes;
    encodeInstruction(instruction, bytes);
    std::string text = bankAddress(bank, static_cast<std::uint16_t>(BANK_WINDOW + instruction.offset));
    for (std::uint8_t byte : bytes) text += " " + std::to_string(byte);
    return text;
}

struct Walk {
    std::vector<Step> steps;
    std::string fault;
};

Walk walk(const Bytes& rom, std::uint8_t bank, std::uint16_t address) {
    Walk result;
    result.fault = walkProgram(rom, bank, address, [&](std::uint8_t b, const Instruction& instruction) {
        result.steps.push_back({b, instruction});
    });
    return result;
}

// The instructions of a program as the compiler held them: from its entry through the banks in
// order to its OP_END.
std::vector<std::string> heldInstructions(const CodeImage& code, const FileDatabaseEntry& entry) {
    std::vector<std::string> forms;
    bool inProgram = false;
    for (const CodeBank& bank : code.banks) {
        for (const Instruction& instruction : bank.instructions) {
            bool isEntry = bank.number == entry.bank && BANK_WINDOW + instruction.offset == entry.entryAddress;
            inProgram = inProgram || isEntry;
            if (!inProgram) continue;
            forms.push_back(form(bank.number, instruction));
            if (instruction.opcode == OP_END) return forms;
        }
    }
    return forms;
}

std::string oneByteInstructions(int count) {
    std::string program;
    for (int i = 0; i < count / 2; ++i) program += "+>";
    return program + (count % 2 ? "+" : "");
}

// Bank 1 ends with OP_INC, OP_OUTPUT, the '[' at 1:7FFA and the switch at 1:7FFE; bank 2 starts
// with OP_INC and the ']' at 2:4001. The second program follows in bank 2.
const std::vector<std::string> PROGRAMS = {oneByteInstructions(16376) + "+.[+].<.", "++[>+.<-]"};

TEST(WalkProgram, GivesBackTheInstructionsTheCompilerHeld) {
    std::vector<std::string> programs = PROGRAMS;
    // Bank 2 holds 9 bytes of the first program and 16 of the second: this one ends it at 16382 with
    // its OP_END, so that the next begins with a bank switch.
    programs.push_back(oneByteInstructions(16382 - 9 - 16 - 1));
    programs.push_back("[[-]>+<-]");
    programs.push_back("");
    test::CompiledImage compiled = test::compileImage(programs);
    ASSERT_EQ(compiled.code.banks.size(), 3u);
    ASSERT_EQ(compiled.database.entries[3].entryAddress, 0x7FFE);
    for (const FileDatabaseEntry& entry : compiled.database.entries) {
        SCOPED_TRACE(bankAddress(entry.bank, entry.entryAddress));
        Walk result = walk(compiled.rom, entry.bank, entry.entryAddress);
        EXPECT_EQ(result.fault, "");
        std::vector<std::string> forms;
        for (const Step& step : result.steps) forms.push_back(form(step.bank, step.instruction));
        EXPECT_EQ(forms, heldInstructions(compiled.code, entry));
    }
}

TEST(WalkProgram, StopsWhereTheImageGoesWrong) {
    const test::CompiledImage compiled = test::compileImage(PROGRAMS);
    ASSERT_EQ(compiled.rom.size(), 3u * BANK_SIZE);
    const std::size_t loopBegin = imageOffset(1, 0x7FFA);
    const std::size_t bankSwitch = imageOffset(1, 0x7FFE);
    const std::size_t loopEnd = imageOffset(2, 0x4001);
    struct Case {
        std::string what;
        std::size_t instruction;  // image offset of the instruction changed
        std::size_t field;        // where in it the change starts
        Bytes bytes;
        std::string fault;
    };
    // clang-format off: one case a line reads better than one field a line
    const Case cases[] = {
        {"not an opcode", imageOffset(1, 0x4001), 0, {0xFF}, "the byte 0xFF at 1:4001 is not an opcode"},
        {"loop into a missing bank", loopBegin, 3, {9},
         "the OP_LOOP_BEGIN at 1:7FFA jumps to 9:4005, outside the image's code banks (banks 1 to 2)"},
        {"loop into bank 0", loopBegin, 3, {0},
         "the OP_LOOP_BEGIN at 1:7FFA jumps to 0:4005, outside the image's code banks (banks 1 to 2)"},
        {"loop past the window", loopEnd, 1, {0x80, 0x00},
         "the OP_LOOP_END at 2:4001 jumps to 1:8000, outside the image's code banks (banks 1 to 2)"},
        {"loop to the last byte of the window", loopEnd, 1, {0x7F, 0xFF}, ""},
        {"loop without room for its partner", loopEnd, 1, {0x40, 0x03},
         "the OP_LOOP_END at 2:4001 jumps to 1:4003, which leaves no room for a partner before it"},
        {"loop just past a partner at the bank's start", loopEnd, 1, {0x40, 0x04}, ""},
        {"switch to a missing bank", bankSwitch, 1, {5},
         "the OP_BANK_SWITCH at 1:7FFE leads to bank 5, outside the image's code banks (banks 1 to 2)"},
        {"switch to bank 0", bankSwitch, 1, {0},
         "the OP_BANK_SWITCH at 1:7FFE leads to bank 0, outside the image's code banks (banks 1 to 2)"},
        {"switch back", bankSwitch, 1, {1},
         "the OP_BANK_SWITCH at 1:7FFE leads back to bank 1, which the program has passed through"},
        {"no switch", bankSwitch, 0, {0x00, 0x00}, "it runs past the end of bank 1 without a bank switch"},
        {"a loop across the bank's end", bankSwitch, 0, {0x12},
         "it runs past the end of bank 1 without a bank switch"},
    };
    // clang-format on
    for (const Case& c : cases) {
        Bytes rom = compiled.rom;
        std::copy(c.bytes.begin(), c.bytes.end(), rom.begin() + static_cast<std::ptrdiff_t>(c.instruction + c.field));
        Walk result = walk(rom, 1, 0x4000);
        EXPECT_EQ(result.fault, c.fault) << c.what;
        if (c.fault.starts_with("the OP_")) {
            ASSERT_FALSE(result.steps.empty());
            const Step& last = result.steps.back();
            EXPECT_EQ(imageOffset(last.bank, static_cast<std::uint16_t>(BANK_WINDOW + last.instruction.offset)),
                      c.instruction)
                << c.what << ": the instruction at fault is visited, for the listing";
        }
    }
}

// Asked before each instruction, across the bank switch; the stop leaves no fault, and the
// instruction it stops at unvisited.
TEST(WalkProgram, StopsWhereAskedWithoutAFault) {
    const test::CompiledImage compiled = test::compileImage(PROGRAMS);
    std::vector<std::string> asked;
    std::vector<std::string> visited;
    std::string fault = walkProgram(
        compiled.rom, 1, 0x4000,
        [&](std::uint8_t bank, const Instruction& instruction) {
            visited.push_back(bankAddress(bank, static_cast<std::uint16_t>(BANK_WINDOW + instruction.offset)));
        },
        [&](std::uint8_t bank, std::uint16_t offset) {
            asked.push_back(bankAddress(bank, static_cast<std::uint16_t>(BANK_WINDOW + offset)));
            return bank == 2 && offset == 1;
        });
    EXPECT_EQ(fault, "");
    ASSERT_GE(visited.size(), 3u);
    EXPECT_EQ(std::vector<std::string>(visited.end() - 3, visited.end()),
              (std::vector<std::string>{"1:7FFA", "1:7FFE", "2:4000"}));
    visited.push_back("2:4001");
    EXPECT_EQ(asked, visited) << "asked at each instruction, the one it stops at last";
}

TEST(WalkProgram, ImagesThatEndEarlyAndEntriesOutsideTheCode) {
    const test::CompiledImage compiled = test::compileImage(PROGRAMS);
    Bytes cut = compiled.rom;
    cut.resize(imageOffset(2, 0x4006));  // the ']' in bank 2 whole, and the '.' after it
    EXPECT_EQ(walk(cut, 1, 0x4000).fault, "it runs past the end of the image, in bank 2");

    struct Case {
        std::uint8_t bank;
        std::uint16_t address;
        std::string fault;
    };
    const Case cases[] = {
        {0, 0x0150, "it starts at 0:0150, outside the image's code banks (banks 1 to 2)"},
        {3, 0x4000, "it starts at 3:4000, outside the image's code banks (banks 1 to 2)"},
        {1, 0x8000, "it starts at 1:8000, outside the image's code banks (banks 1 to 2)"},
        {1, 0x3FFF, "it starts at 1:3FFF, outside the image's code banks (banks 1 to 2)"},
    };
    for (const Case& c : cases) {
        Walk result = walk(compiled.rom, c.bank, c.address);
        EXPECT_EQ(result.fault, c.fault);
        EXPECT_TRUE(result.steps.empty());
    }
    Bytes bank0Only(BANK_SIZE, 0);
    EXPECT_EQ(walk(bank0Only, 1, 0x4000).fault, "it starts at 1:4000, outside the image's code banks (it has none)");
}

}  // namespace
}  // namespace zorv
