// The bytecode that the runtime in the head image executes: the fifteen opcodes, the instruction
// record and the byte encoding of each instruction.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace zorv {

// How an instruction's fields become bytes. 16-bit targets go high byte first, as every 16-bit
// value of the image.
enum class Encoding : std::uint8_t {
    OpcodeOnly,      // opcode
    WithOperand,     // opcode, n
    WithBank,        // opcode, targetBank
    WithJumpTarget,  // opcode, target high, target low, targetBank
};

struct OpcodeInfo {
    std::uint8_t value;
    const char* name;
    std::uint8_t length;  // bytes of the encoding
    Encoding encoding;
    const char* meaning;  // what the runtime does
};

// clang-format off
inline constexpr OpcodeInfo OPCODES[] = {
    {0x00, "OP_RIGHT",       1, Encoding::OpcodeOnly,     "pointer += 1"},
    {0x04, "OP_LEFT",        1, Encoding::OpcodeOnly,     "pointer -= 1"},
    {0x08, "OP_INC",         1, Encoding::OpcodeOnly,     "cell += 1"},
    {0x0D, "OP_DEC",         1, Encoding::OpcodeOnly,     "cell -= 1"},
    {0x12, "OP_LOOP_BEGIN",  4, Encoding::WithJumpTarget, "if cell == 0: go to target in targetBank (past the partner)"},
    {0x1D, "OP_LOOP_END",    4, Encoding::WithJumpTarget, "if cell != 0: go to target in targetBank (past the partner)"},
    {0x2E, "OP_RIGHT_N",     2, Encoding::WithOperand,    "pointer += n"},
    {0x36, "OP_INC_N",       2, Encoding::WithOperand,    "cell += n"},
    {0x3D, "OP_DEC_N",       2, Encoding::WithOperand,    "cell -= n"},
    {0x44, "OP_OUTPUT",      1, Encoding::OpcodeOnly,     "write the cell"},
    {0x45, "OP_INPUT",       1, Encoding::OpcodeOnly,     "read a byte into the cell"},
    {0x46, "OP_CLEAR",       1, Encoding::OpcodeOnly,     "cell := 0 (the loop [-])"},
    {0x4C, "OP_BANK_SWITCH", 2, Encoding::WithBank,       "select targetBank, go on at 0x4000"},
    {0x53, "OP_END",         1, Encoding::OpcodeOnly,     "end of one program"},
    {0x54, "OP_LEFT_N",      2, Encoding::WithOperand,    "pointer -= n"},
};
// clang-format on

// The value of the row named `name`. Used at compile time only: a name without a row stops the
// build at the throw.
consteval std::uint8_t opcodeValue(std::string_view name) {
    for (const OpcodeInfo& info : OPCODES) {
        if (info.name == name) {
            return info.value;
        }
    }
    throw "no row of OPCODES has this name";
}

// The names the compiler uses. OPCODES is the one source of the values: the runtime's assembler
// include is generated from it (zorv_agreements, runtime/agreements/), and every constant here is the
// value of the row of its own name.
enum Opcode : std::uint8_t {
    OP_RIGHT = opcodeValue("OP_RIGHT"),
    OP_LEFT = opcodeValue("OP_LEFT"),
    OP_INC = opcodeValue("OP_INC"),
    OP_DEC = opcodeValue("OP_DEC"),
    OP_LOOP_BEGIN = opcodeValue("OP_LOOP_BEGIN"),
    OP_LOOP_END = opcodeValue("OP_LOOP_END"),
    OP_RIGHT_N = opcodeValue("OP_RIGHT_N"),
    OP_INC_N = opcodeValue("OP_INC_N"),
    OP_DEC_N = opcodeValue("OP_DEC_N"),
    OP_OUTPUT = opcodeValue("OP_OUTPUT"),
    OP_INPUT = opcodeValue("OP_INPUT"),
    OP_CLEAR = opcodeValue("OP_CLEAR"),
    OP_BANK_SWITCH = opcodeValue("OP_BANK_SWITCH"),
    OP_END = opcodeValue("OP_END"),
    OP_LEFT_N = opcodeValue("OP_LEFT_N"),
};

// The runtime dispatches on the value and the assembler include defines each name once, so no
// two rows may share either.
consteval bool rowsAreDistinct() {
    for (const OpcodeInfo& a : OPCODES) {
        for (const OpcodeInfo& b : OPCODES) {
            if (&a != &b && (a.value == b.value || std::string_view(a.name) == b.name)) {
                return false;
            }
        }
    }
    return true;
}
static_assert(rowsAreDistinct(), "two rows of OPCODES share a value or a name");

// The table row of an opcode, for constants derived from the table. A search of its own: findOpcode's
// null for a missing row would not do here, since GCC under -fsanitize=undefined does not take the
// comparison of a row's address with null as a constant expression.
consteval const OpcodeInfo& opcodeInfo(Opcode opcode) {
    for (const OpcodeInfo& info : OPCODES) {
        if (info.value == opcode) {
            return info;
        }
    }
    throw "no row of OPCODES has this value";
}

// The table entry of an opcode, or null for a value outside the instruction set.
const OpcodeInfo* findOpcode(std::uint8_t value);

struct Instruction {
    std::uint8_t opcode = 0;
    std::uint16_t offset = 0;      // first byte's position within its bank
    std::uint8_t operand = 1;      // run length n for the run forms, else 1
    std::uint8_t targetBank = 0;   // loops: bank of the jump target; bank switch: the next bank
    std::uint8_t size = 1;         // 1, 2 or 4 bytes
    std::uint16_t target = 0;      // loops: CPU address just past the partner
};

struct InstructionShape {
    std::uint8_t size;
    std::uint8_t operand;
};

// The size an instruction takes, and the operand it records: loops are 4 bytes with operand 1;
// any other opcode is 1 byte with operand 1 and 2 bytes with any other operand.
InstructionShape instructionSize(std::uint8_t opcode, std::uint8_t operand);

// Appends the instruction's bytes; nothing for an opcode outside the instruction set.
void encodeInstruction(const Instruction& instruction, std::vector<std::uint8_t>& out);

// "1:400E": a code address and the bank it belongs to, as disassemble, the listings and messages
// show them.
std::string bankAddress(std::uint8_t bank, std::uint16_t address);

// One line for a human: "OP_INC_N 3", "OP_LOOP_BEGIN -> 1:400E", "OP_BANK_SWITCH -> 2".
std::string disassemble(const Instruction& instruction);

}  // namespace zorv
