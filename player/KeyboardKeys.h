// Where each byte sits on the runtime's on-screen keyboard (from runtime/KeyboardLayout.h).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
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

// Counts `byte` onto the keyboard's edit line, which holds `lineLength` bytes before it (none after
// a newline); true when the keyboard can type it there: typeable, and within the LINE_ROOM bytes
// the edit line holds before its newline.
bool fitsOnLine(std::size_t& lineLength, std::uint8_t byte);

// The index of the first byte of `input` that cannot be typed (not typeable, or past the room of
// its line), or input.size() when all can. A CR right before a newline is part of that newline: a
// CR LF line end types as one newline; any other CR cannot be typed.
std::size_t firstUntypeable(std::span<const std::uint8_t> input);

// Turns every CR LF line end of `input`, checked by firstUntypeable, into the newline it types as.
void joinLineEnds(std::vector<std::uint8_t>& input);

}  // namespace zorv::player
