// The bytecode that the runtime in the head image executes: the fifteen opcodes, the instruction
// record and the byte encoding of each instruction.
#pragma once

#include <cstdint>
#include <string>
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

// The instruction set, one row per opcode: name, value, length, encoding, what the runtime does.
// The values are places in the runtime's handler page, not a numbering: see runtime/interpreter.s.
// clang-format off
#define ZORV_OPCODE_ROWS(ROW) \
    ROW(OP_RIGHT,       0x00, 1, OpcodeOnly,     "pointer += 1") \
    ROW(OP_LEFT,        0x04, 1, OpcodeOnly,     "pointer -= 1") \
    ROW(OP_INC,         0x08, 1, OpcodeOnly,     "cell += 1") \
    ROW(OP_DEC,         0x0D, 1, OpcodeOnly,     "cell -= 1") \
    ROW(OP_LOOP_BEGIN,  0x12, 4, WithJumpTarget, "if cell == 0: go to target in targetBank (past the partner)") \
    ROW(OP_LOOP_END,    0x1D, 4, WithJumpTarget, "if cell != 0: go to target in targetBank (past the partner)") \
    ROW(OP_RIGHT_N,     0x2E, 2, WithOperand,    "pointer += n") \
    ROW(OP_INC_N,       0x36, 2, WithOperand,    "cell += n") \
    ROW(OP_DEC_N,       0x3D, 2, WithOperand,    "cell -= n") \
    ROW(OP_OUTPUT,      0x44, 1, OpcodeOnly,     "write the cell") \
    ROW(OP_INPUT,       0x45, 1, OpcodeOnly,     "read a byte into the cell") \
    ROW(OP_CLEAR,       0x46, 1, OpcodeOnly,     "cell := 0 (the loop [-])") \
    ROW(OP_BANK_SWITCH, 0x4C, 2, WithBank,       "select targetBank, go on at 0x4000") \
    ROW(OP_END,         0x53, 1, OpcodeOnly,     "end of one program") \
    ROW(OP_LEFT_N,      0x54, 2, WithOperand,    "pointer -= n")
// clang-format on

// The names the compiler uses, as constants. The runtime's assembler include is generated from
// OPCODES below (zorv_agreements, runtime/agreements/), so both sides take name and value from the rows.
enum Opcode : std::uint8_t {
#define ZORV_OPCODE_CONSTANT(name, value, length, encoding, meaning) name = value,
    ZORV_OPCODE_ROWS(ZORV_OPCODE_CONSTANT)
#undef ZORV_OPCODE_CONSTANT
};

inline constexpr OpcodeInfo OPCODES[] = {
#define ZORV_OPCODE_INFO(name, value, length, encoding, meaning) {name, #name, length, Encoding::encoding, meaning},
    ZORV_OPCODE_ROWS(ZORV_OPCODE_INFO)
#undef ZORV_OPCODE_INFO
};

// The runtime dispatches on the value, so no two rows may share one. (Two rows of one name do
// not compile: the name is an enumerator.)
consteval bool valuesAreDistinct() {
    for (const OpcodeInfo& a : OPCODES) {
        for (const OpcodeInfo& b : OPCODES) {
            if (&a != &b && a.value == b.value) {
                return false;
            }
        }
    }
    return true;
}
static_assert(valuesAreDistinct(), "two rows of OPCODES share a value");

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
    std::uint16_t offset = 0;     // first byte's position within its bank
    std::uint8_t operand = 1;     // run length n for the run forms, else 1
    std::uint8_t targetBank = 0;  // loops: bank of the jump target; bank switch: the next bank
    std::uint8_t size = 1;        // 1, 2 or 4 bytes
    std::uint16_t target = 0;     // loops: CPU address just past the partner
};

struct InstructionShape {
    std::uint8_t size;
    std::uint8_t operand;
};

// The size an instruction takes, and the operand it records: loops are 4 bytes with operand 1;
// any other opcode is 1 byte with operand 1 and 2 bytes with any other operand, the table's
// lengths for every instruction that the translator makes (Bytecode.cpp says why).
InstructionShape instructionSize(std::uint8_t opcode, std::uint8_t operand);

// Appends the instruction's bytes; nothing for an opcode outside the instruction set.
void encodeInstruction(const Instruction& instruction, std::vector<std::uint8_t>& out);

// "1:400E": a code address and the bank it belongs to, as disassemble, the listings and messages
// show them.
std::string bankAddress(std::uint8_t bank, std::uint16_t address);

// One line for a human: "OP_INC_N 3", "OP_LOOP_BEGIN -> 1:400E", "OP_BANK_SWITCH -> 2".
std::string disassemble(const Instruction& instruction);

}  // namespace zorv
