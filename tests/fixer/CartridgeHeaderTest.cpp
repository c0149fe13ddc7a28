#include <gtest/gtest.h>

#ifdef ZORV_HAVE_MGBA
#include <mgba-util/vfs.h>
#include <mgba/gb/interface.h>
#endif

#include <numeric>

#include "CartridgeHeader.h"

namespace zorv::fixer {
namespace {

// An image whose every byte differs from its neighbours, so that a checksum over the wrong range
// or a byte written to the wrong place shows.
Image patternedImage(std::size_t size) {
    Image image(size);
    for (std::size_t i = 0; i < size; ++i) {
        image[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    }
    return image;
}

TEST(RomSizeCode, SmallestPowerOfTwoTimes32KiBThatHoldsTheSize) {
    struct Case {
        std::size_t size;
        std::optional<std::uint8_t> code;
    };
    const Case cases[] = {
        {0x150, 0},         {32768, 0},           {32769, 1},       {65536, 1},
        {65537, 2},         {3 * 16384 + 1, 1},   {4194304, 7},     {4194305, 8},
        {8388608, 8},       {8388609, std::nullopt},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(romSizeCode(c.size), c.code) << "size " << c.size;
    }
}

TEST(PadToRomSize, AppendsZerosUpToTheSizeOfTheCodeAndKeepsTheBytes) {
    Image image = patternedImage(40000);
    Image original = image;
    padToRomSize(image, 1);
    ASSERT_EQ(image.size(), 65536u);
    EXPECT_TRUE(std::equal(original.begin(), original.end(), image.begin()));
    EXPECT_TRUE(std::all_of(image.begin() + 40000, image.end(), [](std::uint8_t b) { return b == 0; }));
}

// The boot ROM's own test: the bytes 0x134..0x14D plus 25 sum to zero modulo 256.
TEST(HeaderChecksum, MakesTheBootRomSumComeOutZero) {
    for (std::uint8_t seed : {0, 1, 0x5A, 0xFF}) {
        Image image(0x150, seed);
        image[0x140] = static_cast<std::uint8_t>(seed * 3);
        image[HEADER_CHECKSUM_ADDRESS] = headerChecksum(image);
        unsigned sum = 25;
        for (std::size_t a = 0x134; a <= 0x14D; ++a) sum += image[a];
        EXPECT_EQ(sum % 256, 0u) << "seed " << int(seed);
    }
}

TEST(HeaderChecksum, CoversExactly0x134To0x14C) {
    Image image(0x150, 0);
    std::uint8_t base = headerChecksum(image);
    for (std::size_t a : {0x133, 0x14D, 0x14E}) {
        Image changed = image;
        changed[a] = 0x42;
        EXPECT_EQ(headerChecksum(changed), base) << "address " << a;
    }
    for (std::size_t a : {0x134, 0x14C}) {
        Image changed = image;
        changed[a] = 0x42;
        EXPECT_EQ(headerChecksum(changed), static_cast<std::uint8_t>(base - 0x42)) << "address " << a;
    }
}

TEST(GlobalChecksum, SumsEveryByteButTheChecksumItself) {
    Image image = patternedImage(65536);
    unsigned sum = std::accumulate(image.begin(), image.end(), 0u) - image[0x14E] - image[0x14F];
    EXPECT_EQ(globalChecksum(image), sum % 65536);
    image[0x14E] ^= 0xFF;
    image[0x14F] ^= 0x0F;
    EXPECT_EQ(globalChecksum(image), sum % 65536);
}

TEST(WriteLogoSizeAndChecksums, HeaderFieldsAreConsistentAfterwards) {
    Image image = patternedImage(131072);
    writeLogoSizeAndChecksums(image);
    EXPECT_TRUE(std::equal(BOOT_LOGO, BOOT_LOGO + LOGO_SIZE, image.begin() + LOGO_ADDRESS));
    EXPECT_EQ(image[ROM_SIZE_ADDRESS], 2);
    EXPECT_EQ(image[HEADER_CHECKSUM_ADDRESS], headerChecksum(image));
    EXPECT_EQ(image[0x14E] * 256 + image[0x14F], globalChecksum(image));
    // Bytes outside the four fields are untouched.
    Image reference = patternedImage(131072);
    for (std::size_t a = 0; a < image.size(); ++a) {
        bool field = (a >= LOGO_ADDRESS && a < LOGO_ADDRESS + LOGO_SIZE) || a == ROM_SIZE_ADDRESS ||
                     (a >= HEADER_CHECKSUM_ADDRESS && a <= 0x14F);
        if (!field && image[a] != reference[a]) {
            ADD_FAILURE() << "byte " << a << " changed";
            break;
        }
    }
}

#ifdef ZORV_HAVE_MGBA
// The emulator library is the other reader of the header: it must take the fixed image as a Game
// Boy ROM, and not the same image without the logo.
TEST(WriteLogoSizeAndChecksums, EmulatorAcceptsTheResult) {
    auto emulatorTakes = [](Image& image) {
        VFile* file = VFileFromMemory(image.data(), image.size());
        bool rom = GBIsROM(file);
        file->close(file);
        return rom;
    };
    Image image(32768, 0);
    writeCartridgeType(image, 0x00);
    EXPECT_FALSE(emulatorTakes(image));
    writeLogoSizeAndChecksums(image);
    EXPECT_TRUE(emulatorTakes(image));
}
#endif

}  // namespace
}  // namespace zorv::fixer
