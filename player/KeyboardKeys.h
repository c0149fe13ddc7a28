// Where each byte sits on the runtime's on-screen keyboard (from the generated keyboard_layout.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace zorv::player {

struct KeyPosition {
    int row = -1;  // -1: the keyboard has no such key
    int column = -1;

    bool operator==(const KeyPosition&) const = default;
};

// The grid position of key `code` (a byte, or the end-of-input key code).
KeyPosition keyPosition(int code);

// True for the bytes a person can type: printable ASCII and newline.
bool isTypeable(std::uint8_t byte);

// The bytes on the keyboard's edit line once `byte` is typed after `lineLength` of them: none
// after a newline. The edit line holds at most LINE_ROOM bytes before its newline.
std::size_t lineLengthAfter(std::size_t lineLength, std::uint8_t byte);

// The index of the first byte of `input` that cannot be typed (not typeable, or past the room of
// its line), or input.size() when all can.
std::size_t firstUntypeable(const std::vector<std::uint8_t>& input);

}  // namespace zorv::player
