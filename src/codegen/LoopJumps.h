// Gives every loop instruction the address and bank just past its partner.
#pragma once

#include "codegen/CodeBanks.h"

namespace zorv {

// Pairs each OP_LOOP_BEGIN with the OP_LOOP_END that closes it, across banks, in one forward pass.
// Each side's target becomes the partner's offset + size + BANK_WINDOW, its targetBank the
// partner's bank number. A loop instruction left without a partner keeps target and bank 0.
void resolveJumps(CodeImage& image);

}  // namespace zorv
