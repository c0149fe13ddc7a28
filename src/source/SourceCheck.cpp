/*
 * Classifies source bytes, checks that the brackets pair up, and shortens clear loops in the
 * loaded buffer. findBracketFault only reports, while checkBrackets turns a fault into a message
 * and an exit. The rewrite removes brackets in matched pairs, so it does not change whether the
 * rest balance.
 */
#include "source/SourceCheck.h"

#include <cstdlib>

#include "driver/Messages.h"

namespace zorv {

int isCommandChar(int c) {
    switch (c & 0xFF) {
        case '>':
        case '<':
        case '+':
        case '-':
        case '.':
        case ',':
        case '[':
        case ']':
            return 1;
        default:
            return 0;
    }
}

BracketFault findBracketFault(const ByteBuffer& source) {
    const std::uint8_t* bytes = getData(source);
    std::uint32_t open = 0;
    for (std::uint32_t i = 0; i < getLength(source); ++i) {
        if (bytes[i] == '[') {
            ++open;
        } else if (bytes[i] == ']') {
            // A plain count is not enough: "][" sums to zero but is refused at its first byte.
            if (open == 0) {
                return BracketFault{.kind = BracketFaultKind::CloseWithoutOpen};
            }
            --open;
        }
    }
    if (open > 0) {
        return BracketFault{.kind = BracketFaultKind::LeftOpen, .leftOpen = open};
    }
    return BracketFault{};
}

void checkBrackets(const ByteBuffer& source, const char* inputName) {
    BracketFault fault = findBracketFault(source);
    switch (fault.kind) {
        case BracketFaultKind::None:
            return;
        case BracketFaultKind::CloseWithoutOpen:
            printMessage(MSG_MISMATCHED_BRACKETS, inputName);
            break;
        case BracketFaultKind::LeftOpen:
            printMessage(MSG_BRACKETS_LEFT_OPEN, inputName, static_cast<unsigned long>(fault.leftOpen));
            break;
    }
    std::exit(1);
}

void rewriteClearLoops(ByteBuffer& source) {
    std::uint32_t length = getLength(source);
    // Lengths are unsigned, so length - 3 below would wrap to a huge bound for a shorter buffer.
    if (length <= 2) {
        return;
    }
    std::uint8_t* bytes = getData(source);
    for (std::uint32_t j = 0; j <= length - 3; ++j) {
        if (bytes[j] == '[' && bytes[j + 1] == '-' && bytes[j + 2] == ']') {
            bytes[j] = CLEAR_MARKER;
            bytes[j + 1] = CLEAR_FILLER;
            bytes[j + 2] = CLEAR_FILLER;
        }
    }
}

}  // namespace zorv
