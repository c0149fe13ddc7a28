/*
 * Follows a program through the image's bank bytes and reports the first thing that would lead it
 * astray as text for a message. walkProgram decodes one instruction at a time from the current
 * bank's span, hands it to the visitor, and only then judges where it leads. holdsCode is the
 * shared test for the entry, for loop targets and for bank switches, and it rests on bankBytes,
 * which clips a bank to what the image really holds.
 */
#include "rom/ProgramWalk.h"

#include <algorithm>
#include <array>
#include <cstdio>

#include "codegen/Decode.h"

namespace zorv {
namespace {

// Bank numbers 1 to this are (at least partly) in the image.
std::size_t lastCodeBank(std::span<const std::uint8_t> image) {
    // Rounds up so that a partly filled last bank counts: 40000 bytes make 3 banks of 16384, and
    // without bank 0 the last code bank is 2.
    std::size_t banks = (image.size() + BANK_SIZE - 1) / BANK_SIZE;
    return std::min<std::size_t>(banks == 0 ? 0 : banks - 1, LAST_BANK_NUMBER);
}

std::string outsideCode(std::span<const std::uint8_t> image) {
    std::size_t last = lastCodeBank(image);
    std::string banks = last == 0 ? "it has none" : last == 1 ? "bank 1" : "banks 1 to " + std::to_string(last);
    return ", outside the image's code banks (" + banks + ")";
}

// The opcode must be a known one, since the result of findOpcode is used unchecked; walkProgram
// calls this only after the decoding has succeeded.
std::string named(std::uint8_t bank, const Instruction& instruction) {
    return std::string("the ") + findOpcode(instruction.opcode)->name + " at " +
           bankAddress(bank, static_cast<std::uint16_t>(BANK_WINDOW + instruction.offset));
}

// What is wrong with the destination of a loop: the instruction past its partner, which must lie in
// the image with the whole partner before it in the same bank.
std::string checkLoopTarget(std::span<const std::uint8_t> image, std::uint8_t bank, const Instruction& loop) {
    std::string jumps = named(bank, loop) + " jumps to " + bankAddress(loop.targetBank, loop.target);
    if (!holdsCode(image, loop.targetBank, loop.target)) {
        return jumps + outsideCode(image);
    }
    // The target is the byte after the partner, so a whole partner has to fit between the window's
    // start and the target.
    if (loop.target < BANK_WINDOW + opcodeInfo(OP_LOOP_END).length) {
        return jumps + ", which leaves no room for a partner before it";
    }
    return "";
}

}  // namespace

std::span<const std::uint8_t> bankBytes(std::span<const std::uint8_t> image, std::uint8_t number) {
    std::size_t start = std::size_t{number} * BANK_SIZE;
    if (start >= image.size()) {
        return {};
    }
    return image.subspan(start, std::min<std::size_t>(BANK_SIZE, image.size() - start));
}

bool holdsCode(std::span<const std::uint8_t> image, std::uint8_t bank, std::uint16_t address) {
    // The comparison with BANK_WINDOW must come before the subtraction, which is unsigned and
    // would wrap for a lower address. A bank past the image has an empty span, so no address
    // passes.
    return bank != 0 && address >= BANK_WINDOW && std::size_t{address} - BANK_WINDOW < bankBytes(image, bank).size();
}

std::string walkProgram(std::span<const std::uint8_t> image, std::uint8_t bank, std::uint16_t address,
                        const InstructionVisitor& visit, const WalkStop& stopAt) {
    if (!holdsCode(image, bank, address)) {
        return "it starts at " + bankAddress(bank, address) + outsideCode(image);
    }
    std::array<bool, LAST_BANK_NUMBER + 1> passed{};
    passed[bank] = true;
    auto offset = static_cast<std::uint16_t>(address - BANK_WINDOW);
    for (;;) {
        // Asked before decoding, so a walk can end at bytes that are not an instruction at all.
        if (stopAt && stopAt(bank, offset)) {
            return "";
        }
        std::span<const std::uint8_t> bytes = bankBytes(image, bank);
        DecodedInstruction decoded = decodeInstruction(bytes, offset);
        const Instruction& instruction = decoded.instruction;
        if (decoded.status == DecodeStatus::NotAnOpcode) {
            char text[64];
            std::snprintf(text, sizeof text, "the byte 0x%02X at ", unsigned{instruction.opcode});
            return text + bankAddress(bank, static_cast<std::uint16_t>(BANK_WINDOW + offset)) + " is not an opcode";
        }
        if (decoded.status == DecodeStatus::PastTheEnd) {
            // A short span means that the image itself ended; a full one means that the code
            // reached the bank's end with no switch.
            if (bytes.size() < BANK_SIZE) {
                return "it runs past the end of the image, in bank " + std::to_string(bank);
            }
            return "it runs past the end of bank " + std::to_string(bank) + " without a bank switch";
        }
        visit(bank, instruction);
        switch (instruction.opcode) {
            case OP_END:
                return "";
            case OP_LOOP_BEGIN:
            case OP_LOOP_END:
                if (std::string fault = checkLoopTarget(image, bank, instruction); !fault.empty()) {
                    return fault;
                }
                break;
            case OP_BANK_SWITCH: {
                std::string leads = named(bank, instruction) + " leads ";
                std::uint8_t next = instruction.targetBank;
                if (!holdsCode(image, next, BANK_WINDOW)) {
                    return leads + "to bank " + std::to_string(next) + outsideCode(image);
                }
                // Each bank can be entered only once, which keeps the walk finite. A program that
                // starts in bank 1 and goes to bank 2 is stopped at a switch back to 1, even if it
                // started midway through bank 1.
                if (passed[next]) {
                    return leads + "back to bank " + std::to_string(next) + ", which the program has passed through";
                }
                passed[next] = true;
                bank = next;
                offset = 0;
                // Skips the advance below, which would start the new bank at the switch's own size
                // instead of at 0.
                continue;
            }
            default:
                break;
        }
        offset = static_cast<std::uint16_t>(offset + instruction.size);
    }
}

}  // namespace zorv
