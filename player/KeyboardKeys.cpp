/*
 * Maps bytes to the on-screen keyboard's grid and decides whether input can be typed, line by
 * line. firstUntypeable carries one running line length through the input, which fitsOnLine
 * updates. joinLineEnds relies on that check having passed, since it drops each CR without looking
 * at what follows.
 */
#include "KeyboardKeys.h"

#include "KeyboardLayout.h"

namespace zorv::player {

KeyPosition keyPosition(int code) {
    using namespace zorv::keyboard;
    for (int row = 0; row < ROW_COUNT; ++row) {
        for (int column = 0; column < ROW_LENGTH[row]; ++column) {
            if (KEYS[row][column] == code) {
                return KeyPosition{.row = row, .column = column};
            }
        }
    }
    return {};
}

bool isTypeable(std::uint8_t byte) {
    return byte == zorv::keyboard::KEY_NEWLINE || (byte >= 32 && byte <= 126);
}

bool fitsOnLine(std::size_t& lineLength, std::uint8_t byte) {
    // A newline resets the count to 0, so it still fits after a line filled to LINE_ROOM.
    lineLength = byte == zorv::keyboard::KEY_NEWLINE ? 0 : lineLength + 1;
    return isTypeable(byte) && lineLength <= zorv::keyboard::LINE_ROOM;
}

namespace {

constexpr std::uint8_t CARRIAGE_RETURN = '\r';

}  // namespace

std::size_t firstUntypeable(std::span<const std::uint8_t> input) {
    std::size_t lineLength = 0;
    for (std::size_t i = 0; i < input.size(); ++i) {
        bool endsLine =
            input[i] == CARRIAGE_RETURN && i + 1 < input.size() && input[i + 1] == zorv::keyboard::KEY_NEWLINE;
        if (!endsLine && !fitsOnLine(lineLength, input[i])) {
            return i;
        }
    }
    return input.size();
}

void joinLineEnds(std::vector<std::uint8_t>& input) {
    std::erase(input, CARRIAGE_RETURN);
}

}  // namespace zorv::player
