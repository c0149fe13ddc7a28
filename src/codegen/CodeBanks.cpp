/*
 * Places instructions into numbered banks in program order and turns the finished banks into
 * bytes. New code enters through emit, which offers it to the last bank with appendToBank; a
 * refusal leaves a bank switch there, and addBank then opens the bank that takes the instruction.
 * The running count in bank.used serves as the next offset and decides the padding in writeBanks.
 */
#include "codegen/CodeBanks.h"

namespace zorv {

CodeImage makeCodeImage() {
    CodeImage image;
    image.banks.push_back(CodeBank{.instructions = {}, .number = 1});
    return image;
}

bool appendToBank(CodeBank& bank, std::uint8_t opcode, std::uint8_t operand, std::uint8_t size) {
    // The limit is inclusive: an instruction may end exactly at BANK_FILL_LIMIT, and a later
    // switch then ends exactly at BANK_SIZE.
    if (bank.used > BANK_FILL_LIMIT - size) {
        // The switch carries the refused instruction's operand along; its encoding leaves it out.
        auto next = static_cast<std::uint8_t>(bank.number + 1);
        bank.instructions.push_back(Instruction{.opcode = OP_BANK_SWITCH,
                                                .offset = bank.used,
                                                .operand = operand,
                                                .targetBank = next,
                                                .size = BANK_SWITCH_LENGTH});
        bank.used = static_cast<std::uint16_t>(bank.used + BANK_SWITCH_LENGTH);
        return false;
    }
    bank.instructions.push_back(Instruction{.opcode = opcode, .offset = bank.used, .operand = operand, .size = size});
    bank.used = static_cast<std::uint16_t>(bank.used + size);
    return true;
}

bool addBank(CodeImage& image) {
    std::uint8_t last = lastBank(image).number;
    // One more would wrap the 8-bit number from 255 to 0, the fixed bank.
    if (last == LAST_BANK_NUMBER) {
        return false;
    }
    image.banks.push_back(CodeBank{.instructions = {}, .number = static_cast<std::uint8_t>(last + 1)});
    return true;
}

bool emit(CodeImage& image, std::uint8_t opcode, std::uint8_t operand) {
    InstructionShape shape = instructionSize(opcode, operand);
    CodeBank& bank = lastBank(image);
    // Tested ahead of appendToBank, because a refusal there has already stored the switch, and in
    // bank 255 nothing may be appended.
    bool fits = bank.used <= BANK_FILL_LIMIT - shape.size;
    if (!fits && bank.number == LAST_BANK_NUMBER) {
        return false;
    }
    if (appendToBank(bank, opcode, shape.operand, shape.size)) {
        return true;
    }
    // Growing the vector can move the banks, so the reference `bank` must not be used after this
    // call.
    addBank(image);
    // A fresh bank always has room, so this second append cannot refuse.
    appendToBank(lastBank(image), opcode, shape.operand, shape.size);
    return true;
}

int remaining(const CodeBank& bank) {
    return BANK_SIZE - bank.used;
}

void writeBanks(const CodeImage& image, std::FILE* out) {
    std::vector<std::uint8_t> bytes;
    bytes.reserve(BANK_SIZE);
    for (const CodeBank& bank : image.banks) {
        bytes.clear();
        for (const Instruction& instruction : bank.instructions) {
            encodeInstruction(instruction, bytes);
        }
        // The fill is derived from bank.used, so the total is BANK_SIZE only while each encoding
        // is as long as its instruction's size.
        bytes.resize(bytes.size() + static_cast<std::size_t>(remaining(bank)), 0);
        std::fwrite(bytes.data(), 1, bytes.size(), out);
    }
}

}  // namespace zorv
