/*
 * Computes and writes the header fields of an image held in memory. The functions that touch the
 * header index it without a length check, so the image must reach HEADER_END. Changes to the image
 * belong before writeLogoSizeAndChecksums, since later ones would leave its checksums out of date.
 */
#include "CartridgeHeader.h"

namespace zorv::fixer {

const std::uint8_t BOOT_LOGO[LOGO_SIZE] = {
    0xCE, 0xED, 0x66, 0x66, 0xCC, 0x0D, 0x00, 0x0B, 0x03, 0x73, 0x00, 0x83,
    0x00, 0x0C, 0x00, 0x0D, 0x00, 0x08, 0x11, 0x1F, 0x88, 0x89, 0x00, 0x0E,
    0xDC, 0xCC, 0x6E, 0xE6, 0xDD, 0xDD, 0xD9, 0x99, 0xBB, 0xBB, 0x67, 0x63,
    0x6E, 0x0E, 0xEC, 0xCC, 0xDD, 0xDC, 0x99, 0x9F, 0xBB, 0xB9, 0x33, 0x3E,
};

std::optional<std::uint8_t> romSizeCode(std::size_t size) {
    std::uint8_t code = 0;
    // The size doubles as the code counts up: 40000 bytes exceed 32768 but fit in 65536, which
    // gives code 1.
    for (std::size_t romSize = MIN_ROM_SIZE; romSize <= MAX_ROM_SIZE; romSize <<= 1, ++code) {
        if (size <= romSize) {
            return code;
        }
    }
    return std::nullopt;
}

void padToRomSize(Image& image, std::uint8_t code) {
    std::size_t romSize = MIN_ROM_SIZE << code;
    // An image that is already large enough is never cut.
    if (image.size() < romSize) {
        image.resize(romSize, 0x00);
    }
}

std::uint8_t headerChecksum(const Image& image) {
    std::uint8_t x = 0;
    for (std::size_t address = 0x134; address <= 0x14C; ++address) {
        // The cast wraps modulo 256: 25 zero bytes give 256 - 25 = 231, or 0xE7.
        x = static_cast<std::uint8_t>(x - image[address] - 1);
    }
    return x;
}

std::uint16_t globalChecksum(const Image& image) {
    std::uint16_t sum = 0;
    for (std::size_t address = 0; address < image.size(); ++address) {
        if (address != GLOBAL_CHECKSUM_ADDRESS && address != GLOBAL_CHECKSUM_ADDRESS + 1) {
            sum = static_cast<std::uint16_t>(sum + image[address]);
        }
    }
    return sum;
}

void writeCartridgeType(Image& image, std::uint8_t type) {
    image[CARTRIDGE_TYPE_ADDRESS] = type;
}

void writeLogoSizeAndChecksums(Image& image) {
    for (std::size_t i = 0; i < LOGO_SIZE; ++i) {
        image[LOGO_ADDRESS + i] = BOOT_LOGO[i];
    }
    // The size code lies within the range of the header checksum, so it must be in place before
    // that is computed.
    image[ROM_SIZE_ADDRESS] = romSizeCode(image.size()).value_or(0);
    image[HEADER_CHECKSUM_ADDRESS] = headerChecksum(image);
    std::uint16_t global = globalChecksum(image);
    image[GLOBAL_CHECKSUM_ADDRESS] = static_cast<std::uint8_t>(global >> 8);
    image[GLOBAL_CHECKSUM_ADDRESS + 1] = static_cast<std::uint8_t>(global & 0xFF);
}

}  // namespace zorv::fixer
