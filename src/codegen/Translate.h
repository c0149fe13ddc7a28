// Turns one checked and rewritten source into bytecode, folding runs of identical commands.
#pragma once

#include <cstdint>

#include "codegen/CodeBanks.h"
#include "source/ByteBuffer.h"

namespace zorv {

// At most this many identical commands fold into one instruction.
constexpr int MAX_RUN = 255;

// Appends the program's instructions to the image, the last of them OP_END. Reads the source up to
// its first NUL. Returns false when the code would need more banks than the image can hold.
bool translate(CodeImage& image, const ByteBuffer& source);

}  // namespace zorv
