// Following one program through an image's bytes the way it lies there: from its entry in byte
// order, across its bank switches, to its OP_END. Loops are not taken; their targets are checked.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>

#include "codegen/Bytecode.h"
#include "codegen/CodeBanks.h"

namespace zorv {

// The bytes of bank `number` in `image`: BANK_SIZE of them, fewer when the image ends inside the
// bank, none when it ends before it.
std::span<const std::uint8_t> bankBytes(std::span<const std::uint8_t> image, std::uint8_t number);

// Where window address `address` of bank `number` lies in the image file.
constexpr std::size_t imageOffset(std::uint8_t number, std::uint16_t address) {
    return std::size_t{number} * BANK_SIZE + (address - std::size_t{BANK_WINDOW});
}

// True when window address `address` of bank `bank` is a byte of the image's code banks (bank 0 is
// not one of them).
bool holdsCode(std::span<const std::uint8_t> image, std::uint8_t bank, std::uint16_t address);

// Called for each instruction in program order, OP_END and bank switches included, with the bank
// it lies in; the instruction's offset is its position in that bank.
using InstructionVisitor = std::function<void(std::uint8_t bank, const Instruction& instruction)>;

// Asked before each instruction with its bank and its offset there; true ends the walk at it.
using WalkStop = std::function<bool(std::uint8_t bank, std::uint16_t offset)>;

// Walks the program whose first instruction is at window address `address` of bank `bank`.
// Returns an empty string once it has visited OP_END, else what stopped it, for a message: a byte
// outside the instruction set, a loop or bank switch whose destination lies outside the image's
// code banks, code that runs past its bank without a bank switch, a switch back into a bank the
// program has passed through (it would never end). An instruction that is whole is visited before
// its destination is checked, so that a listing shows it. When `stopAt` says so, the walk ends
// before that instruction, with an empty string too.
std::string walkProgram(std::span<const std::uint8_t> image, std::uint8_t bank, std::uint16_t address,
                        const InstructionVisitor& visit, const WalkStop& stopAt = nullptr);

}  // namespace zorv
