// The command characters of a source, the bracket check and the clear-loop rewrite.
#pragma once

#include <cstdint>

#include "source/ByteBuffer.h"

namespace zorv {

// Written by rewriteClearLoops: "z" stands for a whole [-], "?" keeps the buffer's length.
constexpr std::uint8_t CLEAR_MARKER = 'z';
constexpr std::uint8_t CLEAR_FILLER = '?';

// 1 for the eight bytes > < + - . , [ ] (only the low 8 bits of `c` count), else 0.
int isCommandChar(int c);

enum class BracketFaultKind {
    None,               // the brackets balance
    CloseWithoutOpen,   // a "]" came while no "[" was open; the bytes after it were not looked at
    LeftOpen,           // "[" still open after the last byte
};

struct BracketFault {
    BracketFaultKind kind = BracketFaultKind::None;
    std::uint32_t leftOpen = 0;  // for LeftOpen: how many "[" have no "]"
};

// The first fault of the buffer's brackets, read from the first byte to the last.
BracketFault findBracketFault(const ByteBuffer& source);

// Returns only when the brackets of the buffer balance. Otherwise prints the parse error naming
// `inputName` and ends the process with status 1.
void checkBrackets(const ByteBuffer& source, const char* inputName);

// Overwrites every [-] with "z??" in place, scanning left to right over the already rewritten bytes.
void rewriteClearLoops(ByteBuffer& source);

}  // namespace zorv
