// What every compiled image must be, checked from its bytes alone.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorv::fuzz {

// Whole banks behind bank 0. Walking the code from bank 1 instruction by instruction: every opcode
// is in the instruction set and fits its bank; a bank switch leads to the next bank, with only
// zeros after it; after the `programs`-th OP_END only zeros, at least two, to the end of the
// image, which that bank ends. Every loop target lies just past the other loop instruction of the
// pair, whose own target points back. Aborts on the first that does not hold.
void checkImageLayout(const std::vector<std::uint8_t>& rom, std::size_t programs);

}  // namespace zorv::fuzz
