/*
 * Applies the chosen fixes to an image in memory. All the reasons to refuse are tested before the
 * first byte changes, so a result with an error leaves the image as it was. The size code is
 * worked out once, from the length before padding, and serves both the checks and the padding.
 * Each step that runs adds its part to the summary.
 */
#include "FixImage.h"

#include <cstdio>

namespace zorv::fixer {
namespace {

std::string hex(unsigned value, int digits) {
    char text[8];
    std::snprintf(text, sizeof text, "%0*X", digits, value);
    return std::string("0x") + text;
}

// The separator goes in only between parts, so the first one stands without a comma.
void addPart(std::string& summary, const std::string& part) {
    summary += summary.empty() ? part : ", " + part;
}

}  // namespace

FixResult fixImage(Image& image, const FixerOptions& options) {
    FixResult result;
    // Comes first because the later steps index header addresses up to 0x14F directly.
    if (image.size() < HEADER_END) {
        result.error = "file is " + std::to_string(image.size()) + " bytes, shorter than the " +
                       std::to_string(HEADER_END) + "-byte cartridge header";
        return result;
    }
    std::optional<std::uint8_t> code = romSizeCode(image.size());
    // Only the first MAX_ROM_SIZE + 1 bytes of a bigger file are read, so its size is not known here.
    if ((options.pad || options.fixHeader) && !code) {
        // Setting the cartridge type alone does not depend on the size, so it is not refused here.
        result.error = "file is bigger than the largest ROM (" + std::to_string(MAX_ROM_SIZE) + " bytes)";
        return result;
    }
    // The size code would name a size the file does not have.
    if (options.fixHeader && !options.pad && image.size() != MIN_ROM_SIZE << *code) {
        // For example, 40000 bytes get code 1, which stands for 65536 bytes, so the sizes differ.
        result.error = "file is " + std::to_string(image.size()) +
                       " bytes, not a ROM size (32768 << n bytes, n = 0..8); -v needs -p to pad it";
        return result;
    }

    // The type byte counts in both checksums, so it is written before they are.
    if (options.cartridgeType) {
        writeCartridgeType(image, *options.cartridgeType);
        addPart(result.summary, "cartridge type " + hex(*options.cartridgeType, 2));
    }
    if (options.pad) {
        // Kept for the summary, as padding changes the size.
        std::size_t before = image.size();
        padToRomSize(image, *code);
        addPart(result.summary, "padded " + std::to_string(before) + " to " + std::to_string(image.size()) + " bytes");
    }
    if (options.fixHeader) {
        writeLogoSizeAndChecksums(image);
        addPart(result.summary, "logo, ROM size code " + std::to_string(image[ROM_SIZE_ADDRESS]) +
                                    ", header checksum " + hex(image[HEADER_CHECKSUM_ADDRESS], 2) +
                                    ", global checksum " +
                                    hex(image[GLOBAL_CHECKSUM_ADDRESS] * 256u + image[GLOBAL_CHECKSUM_ADDRESS + 1], 4));
    }
    if (result.summary.empty()) {
        result.summary = "nothing to do";
    }
    return result;
}

}  // namespace zorv::fixer
