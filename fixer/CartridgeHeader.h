// The cartridge header at 0x100..0x14F as the boot ROM and emulators read it, and the fixes the
// fixer applies to an image held in memory.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace zorv::fixer {

using Image = std::vector<std::uint8_t>;

constexpr std::size_t HEADER_END = 0x150;  // an image must hold at least the whole header
constexpr std::size_t LOGO_ADDRESS = 0x104;
constexpr std::size_t LOGO_SIZE = 48;
constexpr std::size_t TITLE_ADDRESS = 0x134;
constexpr std::size_t CARTRIDGE_TYPE_ADDRESS = 0x147;
constexpr std::size_t ROM_SIZE_ADDRESS = 0x148;
constexpr std::size_t HEADER_CHECKSUM_ADDRESS = 0x14D;
constexpr std::size_t GLOBAL_CHECKSUM_ADDRESS = 0x14E;  // high byte, then low byte at 0x14F

constexpr std::size_t MIN_ROM_SIZE = 32 * 1024;      // ROM size code 0
constexpr std::size_t MAX_ROM_SIZE = 8 * 1024 * 1024;  // ROM size code 8

// The boot ROM compares these bytes with its own copy and locks up when they differ.
extern const std::uint8_t BOOT_LOGO[LOGO_SIZE];

// The ROM size code n of the smallest valid size (MIN_ROM_SIZE << n) that holds `size` bytes;
// nothing when even MAX_ROM_SIZE is too small.
std::optional<std::uint8_t> romSizeCode(std::size_t size);

// Appends zero bytes up to MIN_ROM_SIZE << code. The caller has checked the code.
void padToRomSize(Image& image, std::uint8_t code);

// The byte the boot ROM expects at 0x14D: x = 0; for each byte of 0x134..0x14C: x = x - byte - 1.
std::uint8_t headerChecksum(const Image& image);

// The 16-bit sum of every byte of the image except the two checksum bytes themselves.
std::uint16_t globalChecksum(const Image& image);

void writeCartridgeType(Image& image, std::uint8_t type);

// Writes the logo, the ROM size code of the image's length, then the header checksum and last the
// global checksum (which covers everything before). Images over MAX_ROM_SIZE are refused beforehand.
void writeLogoSizeAndChecksums(Image& image);

}  // namespace zorv::fixer
