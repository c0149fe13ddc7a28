/*
 * Checks fixImage on images held in memory: which bytes it changes, the summary it returns and the
 * sizes it refuses. The images are filled with one nonzero value where a stray write or padding
 * has to show, and the checksums are recomputed from the finished image with the fixer's own
 * functions.
 */
#include <gtest/gtest.h>

#include "FixImage.h"

namespace zorv::fixer {
namespace {

FixerOptions allSwitches(std::uint8_t type) {
    FixerOptions options;
    options.quiet = true;
    options.pad = true;
    options.fixHeader = true;
    options.cartridgeType = type;
    options.path = "x.gb";
    return options;
}

TEST(FixImage, TypeAndPaddingComeBeforeTheChecksumsThatCoverThem) {
    // 49152 bytes lie between 32768 and 65536, so padding goes up to 65536, size code 1. The 0xAA
    // filler tells old bytes from the appended zeros.
    Image image(3 * 16384, 0xAA);
    FixResult result = fixImage(image, allSwitches(0x11));
    ASSERT_EQ(result.error, "");
    ASSERT_EQ(image.size(), 65536u);
    EXPECT_EQ(image[CARTRIDGE_TYPE_ADDRESS], 0x11);
    EXPECT_EQ(image[ROM_SIZE_ADDRESS], 1);
    // A type byte or size code written after this checksum was taken would make the two sides
    // differ.
    EXPECT_EQ(image[HEADER_CHECKSUM_ADDRESS], headerChecksum(image));
    EXPECT_EQ(image[0x14E] * 256 + image[0x14F], globalChecksum(image));
    EXPECT_EQ(image[65535], 0x00);
    EXPECT_EQ(result.summary,
              "cartridge type 0x11, padded 49152 to 65536 bytes, logo, ROM size code 1, header checksum 0x" +
                  [&] { char t[3]; std::snprintf(t, 3, "%02X", image[0x14D]); return std::string(t); }() +
                  ", global checksum 0x" +
                  [&] { char t[5]; std::snprintf(t, 5, "%04X", globalChecksum(image)); return std::string(t); }());
}

TEST(FixImage, EachSwitchAloneTouchesOnlyItsOwnPart) {
    // 40000 is no ROM size, yet neither switch used alone here is refused for it.
    Image original(40000, 0x5C);
    FixerOptions typeOnly;
    typeOnly.cartridgeType = 0x11;
    Image image = original;
    ASSERT_EQ(fixImage(image, typeOnly).error, "");
    EXPECT_EQ(image.size(), original.size());
    // With the filler put back, equality of the whole image proves that the type byte was the only
    // change.
    image[CARTRIDGE_TYPE_ADDRESS] = 0x5C;
    EXPECT_EQ(image, original);

    FixerOptions padOnly;
    padOnly.pad = true;
    image = original;
    ASSERT_EQ(fixImage(image, padOnly).summary, "padded 40000 to 65536 bytes");
    EXPECT_TRUE(std::equal(original.begin(), original.end(), image.begin()));

    FixerOptions none;
    image = original;
    EXPECT_EQ(fixImage(image, none).summary, "nothing to do");
    EXPECT_EQ(image, original);
}

TEST(FixImage, AnImageOfValidSizeIsNotPaddedAndNeedsNoPadSwitch) {
    // 65536 is 32768 << 1 already, so the pad switch must make no difference.
    for (bool pad : {true, false}) {
        Image image(65536, 0);
        FixerOptions options = allSwitches(0x00);
        options.pad = pad;
        ASSERT_EQ(fixImage(image, options).error, "");
        EXPECT_EQ(image.size(), 65536u);
        EXPECT_EQ(image[ROM_SIZE_ADDRESS], 1);
    }
}

TEST(FixImage, RefusesImagesItCannotFixAndLeavesThemAlone) {
    struct Case {
        std::size_t size;
        bool pad;
        std::string error;
    };
    // The header ends at 0x14F, so 0x150 (336) bytes is the shortest image that holds it and 335
    // lacks its last byte. MAX_ROM_SIZE is 32768 << 8; one byte more has no size code, so padding
    // can't help.
    const Case cases[] = {
        {0, true, "file is 0 bytes, shorter than the 336-byte cartridge header"},
        {0x14F, true, "file is 335 bytes, shorter than the 336-byte cartridge header"},
        {MAX_ROM_SIZE + 1, true, "file is bigger than the largest ROM (8388608 bytes)"},
        {MAX_ROM_SIZE + 1, false, "file is bigger than the largest ROM (8388608 bytes)"},
        // -v alone would write a size code for a size the file does not have.
        {40000, false, "file is 40000 bytes, not a ROM size (32768 << n bytes, n = 0..8); -v needs -p to pad it"},
        {0x150, false, "file is 336 bytes, not a ROM size (32768 << n bytes, n = 0..8); -v needs -p to pad it"},
        {32769, false, "file is 32769 bytes, not a ROM size (32768 << n bytes, n = 0..8); -v needs -p to pad it"},
    };
    for (const Case& c : cases) {
        Image image(c.size, 0x33);
        FixerOptions options = allSwitches(0x11);
        options.pad = c.pad;
        FixResult result = fixImage(image, options);
        EXPECT_EQ(result.error, c.error);
        // The refusal has to come before the first write: a cartridge type already stored would
        // leave 0x11 among the 0x33 bytes, and padding would change the size.
        EXPECT_EQ(image, Image(c.size, 0x33));
    }
}

}  // namespace
}  // namespace zorv::fixer
