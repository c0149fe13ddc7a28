#include "Listing.h"

#include <algorithm>

#include "Printable.h"
#include "codegen/CodeBanks.h"
#include "rom/ProgramWalk.h"

namespace zorv::dump {
namespace {

using tools::printable;
using tools::RomDatabase;

// The bytes column fits the widest encoding of the opcode table.
constexpr int MAX_INSTRUCTION_LENGTH = std::ranges::max(OPCODES, {}, &OpcodeInfo::length).length;

// An instruction's offset counts from the start of its bank; adding BANK_WINDOW gives the address
// at which the runtime sees it.
std::uint16_t windowAddress(const Instruction& instruction) {
    return static_cast<std::uint16_t>(BANK_WINDOW + instruction.offset);
}

// The address of a loop's partner: the loop's target is the byte just past it.
std::string partner(const Instruction& loop) {
    // Stepping back from the target by the partner's own length finds where the partner starts: a
    // loop begin with target 1:400E and a four-byte loop end gives 1:400A.
    Opcode partnerOpcode = loop.opcode == OP_LOOP_BEGIN ? OP_LOOP_END : OP_LOOP_BEGIN;
    int length = findOpcode(partnerOpcode)->length;
    // A target this close to the window's start leaves no room for a partner before it in the same
    // bank, and the subtraction would give an address below the window, so no partner is named.
    if (loop.target < BANK_WINDOW + length) {
        return "";
    }
    return " (partner " + bankAddress(loop.targetBank, static_cast<std::uint16_t>(loop.target - length)) + ")";
}

// "program 2 'cross.bf' at 1:7FFE"
std::string heading(const RomDatabase& database, int number) {
    // at() throws for a number outside the database; 0 becomes a huge index and throws too.
    const FileDatabaseEntry& program = database.programs.at(static_cast<std::size_t>(number - 1));
    return "program " + std::to_string(number) + " '" + printable(program.name) + "' at " +
           bankAddress(program.bank, program.entryAddress);
}

}  // namespace

std::string programTable(const RomDatabase& database) {
    std::string table = "programs\n";
    // The digits of the largest number set the width: with 12 programs it is 2, and program 3 is
    // printed with a space before it.
    int width = static_cast<int>(std::to_string(database.programs.size()).size());
    for (std::size_t k = 0; k < database.programs.size(); ++k) {
        const FileDatabaseEntry& program = database.programs[k];
        char number[32];
        std::snprintf(number, sizeof number, "  %*zu  ", width, k + 1);
        table += number + bankAddress(program.bank, program.entryAddress) + "  " + printable(program.name) + "\n";
    }
    return table;
}

std::string instructionLine(std::span<const std::uint8_t> image, std::uint8_t bank, const Instruction& instruction) {
    std::string bytes;
    // subspan requires the instruction to lie wholly within its bank.
    std::span<const std::uint8_t> encoding = bankBytes(image, bank).subspan(instruction.offset, instruction.size);
    for (std::uint8_t byte : encoding) {
        char hex[4];
        std::snprintf(hex, sizeof hex, "%02X ", unsigned{byte});
        bytes += hex;
    }
    // Each byte took three characters, so shorter encodings are filled with spaces up to the
    // column where the widest one ends.
    bytes.resize(3 * MAX_INSTRUCTION_LENGTH + 1, ' ');  // a space after the widest
    std::string line = "  " + bankAddress(bank, windowAddress(instruction)) + "  " + bytes + disassemble(instruction);
    if (instruction.opcode == OP_LOOP_BEGIN || instruction.opcode == OP_LOOP_END) {
        line += partner(instruction);
    }
    return line + "\n";
}

int sameStartAs(const RomDatabase& database, int number) {
    const FileDatabaseEntry& program = database.programs.at(static_cast<std::size_t>(number - 1));
    // Searching upwards from 1 yields the earliest match: if programs 1, 3 and 5 start at the same
    // place, 5 is referred to 1, not to 3.
    for (int earlier = 1; earlier < number; ++earlier) {
        const FileDatabaseEntry& other = database.programs[static_cast<std::size_t>(earlier - 1)];
        if (other.bank == program.bank && other.entryAddress == program.entryAddress) {
            return earlier;
        }
    }
    return 0;
}

void listSameCode(const RomDatabase& database, int number, int earlier, std::FILE* out) {
    std::fputs((heading(database, number) + ": the same code as program " + std::to_string(earlier) + "\n").c_str(),
               out);
}

std::string listProgram(const std::vector<std::uint8_t>& image, const RomDatabase& database, int number, std::FILE* out,
                        ListedCode& listed) {
    const FileDatabaseEntry& program = database.programs.at(static_cast<std::size_t>(number - 1));
    std::fputs((heading(database, number) + "\n").c_str(), out);
    // Finds the note for a bank and offset. An empty `listed` gives nullptr for every place, which
    // turns off both the noting and the early stop.
    auto noted = [&](std::uint8_t bank, std::uint16_t offset) -> std::uint16_t* {
        std::size_t at = imageOffset(bank, static_cast<std::uint16_t>(BANK_WINDOW + offset));
        return at < listed.size() ? &listed[at] : nullptr;
    };
    return walkProgram(
        image, program.bank, program.entryAddress,
        [&](std::uint8_t bank, const Instruction& instruction) {
            // Written at once, so that the lines before a fault are already out when walkProgram
            // returns its message.
            std::fputs(instructionLine(image, bank, instruction).c_str(), out);
            if (std::uint16_t* by = noted(bank, instruction.offset)) {
                *by = static_cast<std::uint16_t>(number);
            }
        },
        [&](std::uint8_t bank, std::uint16_t offset) {
            std::uint16_t* by = noted(bank, offset);
            if (by == nullptr || *by == 0) {
                return false;
            }
            std::string line = "  " + bankAddress(bank, static_cast<std::uint16_t>(BANK_WINDOW + offset)) +
                               "  the same code as program " + std::to_string(*by) + " from here on\n";
            std::fputs(line.c_str(), out);
            return true;
        });
}

}  // namespace zorv::dump
