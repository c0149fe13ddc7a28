// The head image of the native build, carried inside the page module (generated HeadImage.cpp).
#pragma once

#include <array>
#include <cstddef>

namespace zorv::web {

extern const unsigned char* const HEAD_IMAGE;
extern const unsigned long HEAD_IMAGE_SIZE;

// The bytes of `hex`, two lower-case hex digits each, as CMake's file(READ ... HEX) writes them.
template <std::size_t size>
consteval std::array<unsigned char, size> bytesOfHex(const char* hex) {
    auto digit = [](char c) { return c <= '9' ? c - '0' : c - 'a' + 10; };
    std::array<unsigned char, size> bytes{};
    for (std::size_t i = 0; i < size; ++i) {
        bytes[i] = static_cast<unsigned char>(digit(hex[2 * i]) * 16 + digit(hex[2 * i + 1]));
    }
    return bytes;
}

}  // namespace zorv::web
