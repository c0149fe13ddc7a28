// Arbitrary images through the two readers of cartridge images besides the emulator: the header
// fixer's logic (fixImage with any switches) and the reader of the program database that zorvPlay
// and zorvDump share.
//
// The input: byte 0 holds the fixer's switches (bit 0 -p, bit 1 -v, bit 2 -b with byte 1 as the
// cartridge type) and, in bits 3 to 7, the image size: 0 takes the rest of the input as the image,
// any other picks a size from SIZES, an image of zeros with the title "ZORV" and the rest of the
// input copied to the program database at 0x3000.
#ifdef ZORV_HAVE_MGBA
#include <mgba-util/vfs.h>
#include <mgba/gb/interface.h>
#endif

#include <algorithm>
#include <cstdint>
#include <numeric>
#include <string>

#include "CartridgeHeader.h"
#include "FixImage.h"
#include "FuzzCheck.h"
#include "RomDatabase.h"

namespace zorv::fuzz {
namespace {

using fixer::Image;
using tools::parseRomDatabase;
using tools::RomDatabase;

// Around the header's end, bank and ROM sizes, and the largest ROM.
constexpr std::size_t SIZES[31] = {
    0x14F,   0x150,   0x151,   0x3001,  0x3FFF,  0x4000,  0x4001,  0x7FFF,  0x8000,  0x8001,  0xBFFF,
    0xC000,  0xC001,  0xFFFF,  0x10000, 0x10001, 0x14000, 0x17FFF, 0x18000, 0x18001, 0x1BFFF, 0x1C000,
    0x20000, 0x20001, 0x24000, 0x28000, 0x40000, 0x40001, 0x7C000, 0x800000, 0x800001,
};

Image imageOf(const std::uint8_t* data, std::size_t size, unsigned sizeClass) {
    if (sizeClass == 0) return Image(data, data + size);
    Image image(SIZES[sizeClass - 1], 0);
    std::copy_n("ZORV", 4, image.begin() + 0x134);
    std::size_t room = image.size() > 0x3000 ? image.size() - 0x3000 : 0;
    std::copy_n(data, std::min(size, room), image.begin() + 0x3000);
    return image;
}

void checkDatabase(const Image& image) {
    RomDatabase database = parseRomDatabase(image, "fuzz.gb");
    if (!database.error.empty()) {
        require(database.programs.empty(), "a refused image yields no programs");
        return;
    }
    auto word = [&](std::size_t at) { return static_cast<std::size_t>(image.at(at) << 8 | image.at(at + 1)); };
    require(database.programs.size() == word(0x3000) + 1, "as many programs as the database says");
    for (std::size_t k = 0; k < database.programs.size(); ++k) {
        const FileDatabaseEntry& program = database.programs[k];
        std::size_t entry = program.entryAddress;
        require(program.bank >= 1 && entry >= 0x4000 && entry < 0x8000, "the entry is a window address of a code bank");
        require(program.bank * std::size_t{0x4000} + (entry - 0x4000) < image.size(), "the entry lies in the image");
        std::size_t name = word(0x3002 + 5 * k + 2);
        const std::string& text = program.name;
        require(name >= 0x3000 && name + text.size() < 0x4000, "the name lies within the database");
        require(text.size() <= 19 && text.find('\0') == std::string::npos && image[name + text.size()] == 0,
                "the name is the bytes up to its zero, at most 19");
        require(std::string(image.begin() + static_cast<std::ptrdiff_t>(name),
                            image.begin() + static_cast<std::ptrdiff_t>(name + text.size())) == text,
                "the name is the database's bytes");
    }
}

// 32 KiB, 64 KiB, ... 8 MiB: the sizes the header's ROM size code can name.
bool isRomSize(std::size_t size) {
    for (std::size_t rom = 0x8000; rom <= 0x800000; rom *= 2) {
        if (size == rom) return true;
    }
    return false;
}

// The original with the fields that the switches write taken from the fixed image: every other
// byte must be as it was.
Image withFixedFields(const Image& original, const Image& fixed, const fixer::FixerOptions& options) {
    Image expected = original;
    auto take = [&](std::size_t from, std::size_t to) {
        std::copy(fixed.begin() + static_cast<std::ptrdiff_t>(from), fixed.begin() + static_cast<std::ptrdiff_t>(to),
                  expected.begin() + static_cast<std::ptrdiff_t>(from));
    };
    if (options.cartridgeType) take(0x147, 0x148);
    if (options.fixHeader) {
        take(0x104, 0x134);
        take(0x148, 0x149);
        take(0x14D, 0x150);
    }
    return expected;
}

void checkFix(const Image& original, const fixer::FixerOptions& options) {
    Image image = original;
    fixer::FixResult result = fixer::fixImage(image, options);
    bool tooBig = (options.pad || options.fixHeader) && original.size() > 8 * 1024 * 1024;
    // A size code for a file that is not that size would be a header that lies.
    bool sizeWithoutPad = options.fixHeader && !options.pad && !isRomSize(original.size());
    if (!result.error.empty()) {
        require(original.size() < 0x150 || tooBig || sizeWithoutPad, "a refusal has its reason");
        require(image == original, "a refused image is left unchanged");
        return;
    }
    require(original.size() >= 0x150 && !tooBig && !sizeWithoutPad,
            "an image without header, too big, or of no ROM size under -v alone is refused");
    if (options.pad) {
        require(isRomSize(image.size()), "a padded image has a valid ROM size");
        require(image.size() >= original.size() && (image.size() == 0x8000 || image.size() / 2 < original.size()),
                "padding goes to the smallest valid ROM size that holds the image");
        require(std::all_of(image.begin() + static_cast<std::ptrdiff_t>(original.size()), image.end(),
                            [](std::uint8_t b) { return b == 0; }),
                "padding is zeros");
    } else {
        require(image.size() == original.size(), "without -p the size stays");
    }
    Image expected = withFixedFields(original, image, options);
    require(std::equal(expected.begin(), expected.end(), image.begin()), "only the fields of the switches change");
    if (options.cartridgeType) require(image[0x147] == *options.cartridgeType, "the cartridge type is written");
    if (options.fixHeader) {
#ifdef ZORV_HAVE_MGBA
        // The emulator library takes no file under 512 bytes for a ROM, whatever its header.
        if (image.size() >= 0x200) {
            struct VFile* file = VFileFromConstMemory(image.data(), image.size());
            require(GBIsROM(file), "the emulator library takes the fixed image for a Game Boy ROM");
            file->close(file);
        }
#endif
        unsigned header = std::accumulate(image.begin() + 0x134, image.begin() + 0x14E, 25u);
        require(header % 256 == 0, "the boot ROM's header sum comes out zero");
        unsigned global = std::accumulate(image.begin(), image.end(), 0u) - image[0x14E] - image[0x14F];
        require(global % 65536 == (image[0x14E] * 256u + image[0x14F]), "the global checksum");
        require((0x8000u << image[0x148]) >= image.size() && (image[0x148] == 0 || (0x4000u << image[0x148]) < image.size()),
                "the ROM size code names the smallest ROM size that holds the image");
    }
}

}  // namespace
}  // namespace zorv::fuzz

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace zorv::fuzz;
    if (size < 2) return 0;
    zorv::fixer::FixerOptions options;
    options.pad = data[0] & 1;
    options.fixHeader = data[0] & 2;
    if (data[0] & 4) options.cartridgeType = data[1];
    options.quiet = true;
    options.path = "fuzz.gb";
    Image image = imageOf(data + 2, size - 2, data[0] >> 3);
    checkDatabase(image);
    checkFix(image, options);
    return 0;
}
