#include <gtest/gtest.h>

#include <sstream>

#include "CartridgeHeader.h"
#include "HeaderReport.h"

namespace zorv::dump {
namespace {

using fixer::Image;

// A 32 KiB cartridge of ROM size code 0 and type 0 whose header the fixer's functions completed,
// with a title and some code bytes.
Image fixedImage() {
    Image image(32768, 0);
    std::copy_n("ZORV", 4, image.begin() + 0x134);
    image[0x4000] = 0x08;
    image[0x4001] = 0x53;
    fixer::writeLogoSizeAndChecksums(image);
    return image;
}

// The value of the report's line `label`.
std::string valueOf(const std::string& report, const std::string& label) {
    std::istringstream lines(report);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with("  " + label + " ")) {
            return line.substr(line.find_first_not_of(' ', 2 + label.size()));
        }
    }
    return "(no line " + label + ")";
}

std::string hex(unsigned value, int digits) {
    std::ostringstream text;
    text << "0x" << std::uppercase << std::hex;
    text.width(digits);
    text.fill('0');
    text << value;
    return text.str();
}

TEST(HeaderReport, AFixedCartridge) {
    Image image = fixedImage();
    std::string report = headerReport(image);
    EXPECT_TRUE(report.starts_with("header\n"));
    EXPECT_EQ(valueOf(report, "title"), "ZORV");
    EXPECT_EQ(valueOf(report, "cartridge type"), "0x00 ROM only");
    EXPECT_EQ(valueOf(report, "ROM size"), "0x00 = 32768 bytes, as the file");
    EXPECT_EQ(valueOf(report, "header checksum"), hex(image[0x14D], 2) + ", right");
    EXPECT_EQ(valueOf(report, "global checksum"), hex(image[0x14E] * 256 + image[0x14F], 4) + ", right");
}

TEST(HeaderReport, TypesAndSizesAsTheyAre) {
    struct Case {
        std::uint8_t type, sizeCode;
        std::string typeText, sizeText;
    };
    const Case cases[] = {
        {0x11, 0x00, "0x11 MBC3", "0x00 = 32768 bytes, as the file"},
        {0x19, 0x01, "0x19 MBC5", "0x01 = 65536 bytes, but the file has 32768"},
        {0x05, 0x08, "0x05", "0x08 = 8388608 bytes, but the file has 32768"},
        {0xFF, 0x09, "0xFF", "0x09, not a size code (the file has 32768 bytes)"},
    };
    for (const Case& c : cases) {
        Image image = fixedImage();
        image[0x147] = c.type;
        image[0x148] = c.sizeCode;
        std::string report = headerReport(image);
        EXPECT_EQ(valueOf(report, "cartridge type"), c.typeText);
        EXPECT_EQ(valueOf(report, "ROM size"), c.sizeText);
    }
}

// Each wrong checksum named with the value it should have, worked out from the change alone: one
// more in a byte the header checksum covers takes one off it (x = x - byte - 1) and adds one to the
// global sum, as one more in a code byte does; the global checksum's own bytes are not summed.
TEST(HeaderReport, WrongChecksumsSayWhatTheyShouldBe) {
    const Image fixed = fixedImage();
    const unsigned header = fixed[0x14D];
    const unsigned global = fixed[0x14E] * 256 + fixed[0x14F];
    const std::string rightHeader = hex(header, 2) + ", right";
    struct Case {
        std::size_t address;
        std::uint8_t added;
        std::string headerText, globalText;
    };
    const Case cases[] = {
        {0x135, 1, hex(header, 2) + ", wrong: should be " + hex((header - 1) & 0xFF, 2),
         hex(global, 4) + ", wrong: should be " + hex((global + 1) & 0xFFFF, 4)},
        {0x4000, 1, rightHeader, hex(global, 4) + ", wrong: should be " + hex((global + 1) & 0xFFFF, 4)},
        {0x7FFF, 0x80, rightHeader, hex(global, 4) + ", wrong: should be " + hex((global + 0x80) & 0xFFFF, 4)},
        {0x14E, 0x10, rightHeader, hex((global + 0x1000) & 0xFFFF, 4) + ", wrong: should be " + hex(global, 4)},
    };
    for (const Case& c : cases) {
        Image image = fixed;
        image[c.address] = static_cast<std::uint8_t>(image[c.address] + c.added);
        std::string report = headerReport(image);
        EXPECT_EQ(valueOf(report, "header checksum"), c.headerText) << "at " << c.address;
        EXPECT_EQ(valueOf(report, "global checksum"), c.globalText) << "at " << c.address;
    }
}

TEST(HeaderReport, TitleBytesOutsideTextAreShownAsCodes) {
    Image image = fixedImage();
    const char title[17] = "SIXTEEN\\LETTER\x01\x7F";
    std::copy_n(title, 16, image.begin() + 0x134);
    EXPECT_EQ(valueOf(headerReport(image), "title"), "SIXTEEN\\\\LETTER\\x01\\x7F");
    EXPECT_EQ(cartridgeTypeName(0x13), "");
}

}  // namespace
}  // namespace zorv::dump
