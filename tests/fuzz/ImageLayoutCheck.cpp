/*
 * Decodes a ROM image one instruction after another and fails on the first broken layout rule.
 * checkImageLayout walks from bank 1, follows bank switches and counts OP_END until `programs` of
 * them are passed, recording each instruction as a Decoded. It then demands zero fill to the
 * image's end and hands the list to checkLoopTargets. The loops have to wait for the full walk,
 * because a loop's beginning points forward to code not yet decoded.
 */
#include "ImageLayoutCheck.h"

#include <cstdio>
#include <string>
#include <utility>

#include "FuzzCheck.h"
#include "codegen/Bytecode.h"
#include "codegen/CodeBanks.h"

namespace zorv::fuzz {
namespace {

// A place in the image: bank number and window address.
using Place = std::pair<unsigned, unsigned>;

struct Decoded {
    std::uint8_t opcode = 0;
    Place place;
    Place target;  // loops only
};

std::string where(Place place) {
    char text[32];
    std::snprintf(text, sizeof text, "bank %u address 0x%04X", place.first, place.second);
    return text;
}

// Covers `offset` to the end of that one bank; an offset of BANK_SIZE leaves nothing to check and
// passes.
void requireZeros(const std::vector<std::uint8_t>& rom, unsigned bank, unsigned offset) {
    for (std::size_t at = bank * std::size_t{BANK_SIZE} + offset; at < (bank + 1) * std::size_t{BANK_SIZE}; ++at) {
        if (rom[at] != 0) failProperty("nonzero fill byte at file offset " + std::to_string(at));
    }
}

bool isLoop(std::uint8_t opcode) { return opcode == OP_LOOP_BEGIN || opcode == OP_LOOP_END; }

void checkLoopTargets(const std::vector<Decoded>& code, unsigned banks) {
    // Each instruction's index by the place just past it, bank by bank.
    std::vector<int> endingAt((banks + 1) * std::size_t{BANK_SIZE + 1}, -1);
    // A bank gets BANK_SIZE + 1 slots because an instruction may end exactly at the bank's end;
    // with one slot fewer, that place would share its slot with the start of the next bank.
    auto slot = [](Place place) { return place.first * std::size_t{BANK_SIZE + 1} + (place.second - BANK_WINDOW); };
    for (std::size_t k = 0; k < code.size(); ++k) {
        const Decoded& d = code[k];
        endingAt[slot({d.place.first, d.place.second + findOpcode(d.opcode)->length})] = static_cast<int>(k);
    }
    for (const Decoded& d : code) {
        if (!isLoop(d.opcode)) continue;
        // The target comes from raw image bytes, so this range check also keeps slot() inside
        // endingAt.
        bool inImage = d.target.first >= 1 && d.target.first <= banks && d.target.second > BANK_WINDOW &&
                       d.target.second <= BANK_WINDOW + BANK_SIZE;
        int partnerIndex = inImage ? endingAt[slot(d.target)] : -1;
        if (partnerIndex < 0) failProperty("the loop at " + where(d.place) + " jumps between instructions");
        const Decoded& partner = code[static_cast<std::size_t>(partnerIndex)];
        std::uint8_t partnerKind = d.opcode == OP_LOOP_BEGIN ? OP_LOOP_END : OP_LOOP_BEGIN;
        if (partner.opcode != partnerKind) {
            failProperty("the loop at " + where(d.place) + " jumps past a " + std::to_string(partner.opcode));
        }
        // A loop instruction takes 4 bytes: the partner of one at 0x4100 must point to 0x4104 in
        // that same bank.
        if (partner.target != Place{d.place.first, d.place.second + 4}) {
            failProperty("the partner at " + where(partner.place) + " does not point back to " + where(d.place));
        }
    }
}

}  // namespace

void checkImageLayout(const std::vector<std::uint8_t>& rom, std::size_t programs) {
    require(rom.size() >= 2 * std::size_t{BANK_SIZE} && rom.size() % BANK_SIZE == 0,
            "the image is whole banks, at least two");
    const unsigned lastBankNumber = static_cast<unsigned>(rom.size() / BANK_SIZE) - 1;
    std::vector<Decoded> code;
    unsigned bank = 1;
    unsigned offset = 0;
    std::size_t ends = 0;
    while (ends < programs) {
        std::size_t at = bank * std::size_t{BANK_SIZE} + offset;
        // An instruction that fills its bank leaves offset at BANK_SIZE; testing this first keeps
        // the read out of the next bank and within the image.
        const OpcodeInfo* info = offset < BANK_SIZE ? findOpcode(rom[at]) : nullptr;
        if (info == nullptr || offset + info->length > BANK_SIZE) {
            failProperty("no instruction at " + where({bank, BANK_WINDOW + offset}));
        }
        Decoded d{.opcode = info->value, .place = {bank, BANK_WINDOW + offset}, .target = {}};
        if (isLoop(d.opcode)) {
            // The address is stored high byte first, then the bank: 0x41 0x20 0x02 after the
            // opcode means bank 2, address 0x4120.
            d.target = {rom[at + 3], static_cast<unsigned>(rom[at + 1] << 8 | rom[at + 2])};
        }
        code.push_back(d);
        offset += info->length;
        if (d.opcode == OP_BANK_SWITCH) {
            // A switch in the last bank fails whatever its number, or the walk would go on beyond
            // the image.
            if (rom[at + 1] != bank + 1 || bank == lastBankNumber) {
                failProperty("the bank switch at " + where(d.place) + " leads to bank " + std::to_string(rom[at + 1]));
            }
            requireZeros(rom, bank, offset);
            ++bank;
            offset = 0;
        } else if (d.opcode == OP_END) {
            ++ends;
        }
    }
    require(bank == lastBankNumber, "the last program ends in the image's last bank");
    require(offset + 2 <= BANK_SIZE, "the last bank ends with at least two zero bytes");
    requireZeros(rom, bank, offset);
    checkLoopTargets(code, lastBankNumber);
}

}  // namespace zorv::fuzz
