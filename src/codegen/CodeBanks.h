// The 16 KiB ROM banks that hold the compiled programs, and where each instruction goes.
#pragma once

#include <cstdint>
#include <cstdio>
#include <vector>

#include "codegen/Bytecode.h"

namespace zorv {

constexpr int BANK_SIZE = 16384;
constexpr std::uint16_t BANK_WINDOW = 0x4000;
constexpr std::uint8_t BANK_SWITCH_LENGTH = opcodeInfo(OP_BANK_SWITCH).length;
// Every ordinary instruction leaves room at the end of its bank for the bank switch.
constexpr int BANK_FILL_LIMIT = BANK_SIZE - BANK_SWITCH_LENGTH;
// Bank numbers are 8 bits wide and bank 0 is the fixed bank, so code uses banks 1 to 255.
constexpr int LAST_BANK_NUMBER = 255;

struct CodeBank {
    std::vector<Instruction> instructions;  // program order, which is byte order
    std::uint8_t number = 1;
    std::uint16_t used = 0;                 // sum of the sizes: the next instruction's offset
};

// The ordered, never empty list of banks; the k-th bank is numbered k.
struct CodeImage {
    std::vector<CodeBank> banks;
};

// An image holding one empty bank numbered 1.
CodeImage makeCodeImage();

inline CodeBank& lastBank(CodeImage& image) { return image.banks.back(); }
inline const CodeBank& lastBank(const CodeImage& image) { return image.banks.back(); }

// Appends one instruction to the image, closing the last bank with a bank switch and opening the
// next when it does not fit. Returns false, and appends nothing, when that next bank would be the
// 256th: such code cannot be addressed.
bool emit(CodeImage& image, std::uint8_t opcode, std::uint8_t operand);

// Appends the instruction when it leaves the bank within BANK_FILL_LIMIT and returns true;
// otherwise appends a bank switch to the following bank number instead and returns false.
bool appendToBank(CodeBank& bank, std::uint8_t opcode, std::uint8_t operand, std::uint8_t size);

// Appends an empty bank numbered one above the last. Returns false, and appends nothing, when the
// last bank is already number 255.
bool addBank(CodeImage& image);

// Zero bytes that end the bank in the image: BANK_SIZE - used.
int remaining(const CodeBank& bank);

// Writes every bank as exactly BANK_SIZE bytes: its instructions' encodings, then the zero fill.
void writeBanks(const CodeImage& image, std::FILE* out);

}  // namespace zorv
