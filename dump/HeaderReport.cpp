#include "HeaderReport.h"

#include <algorithm>
#include <cstdio>

#include "CartridgeHeader.h"
#include "Printable.h"

namespace zorv::dump {
namespace {

using namespace fixer;
using tools::printable;

constexpr std::size_t TITLE_SIZE = 16;      // up to 0x143, the colour flag's place in later headers
constexpr std::uint8_t LAST_SIZE_CODE = 8;  // MAX_ROM_SIZE

// `digits` is a minimum, filled with zeros: hex(0x1B, 4) gives "0x001B". The buffer has room for
// the prefix, five digits and the terminator.
std::string hex(unsigned value, int digits) {
    char text[8];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// Two spaces and a label padded to 17 characters put each value at the same column.
std::string line(const char* label, const std::string& value) {
    char start[24];
    std::snprintf(start, sizeof start, "  %-17s", label);
    return start + value + "\n";
}

std::string checked(unsigned stored, unsigned computed, int digits) {
    return hex(stored, digits) + (stored == computed ? ", right" : ", wrong: should be " + hex(computed, digits));
}

std::string romSize(const Image& image) {
    std::uint8_t code = image[ROM_SIZE_ADDRESS];
    std::string fileSize = std::to_string(image.size());
    // Tested before the shift: code 8 gives 32768 << 8 = 8388608 bytes, the largest size accepted.
    if (code > LAST_SIZE_CODE) {
        return hex(code, 2) + ", not a size code (the file has " + fileSize + " bytes)";
    }
    std::size_t size = MIN_ROM_SIZE << code;
    std::string value = hex(code, 2) + " = " + std::to_string(size) + " bytes";
    return value + (size == image.size() ? ", as the file" : ", but the file has " + fileSize);
}

}  // namespace

std::string cartridgeTypeName(std::uint8_t type) {
    switch (type) {
        case 0x00:
            return "ROM only";
        case 0x11:
            return "MBC3";
        case 0x19:
            return "MBC5";
        default:
            return "";
    }
}

std::string headerReport(const std::vector<std::uint8_t>& image) {
    auto title = image.begin() + TITLE_ADDRESS;
    // Without a zero byte among the 16, find returns the end of the range and the title takes all
    // of them.
    auto titleEnd = std::find(title, title + TITLE_SIZE, 0);
    std::uint8_t type = image[CARTRIDGE_TYPE_ADDRESS];
    std::string typeName = cartridgeTypeName(type);
    unsigned global = image[GLOBAL_CHECKSUM_ADDRESS] << 8 | image[GLOBAL_CHECKSUM_ADDRESS + 1];
    return "header\n" + line("title", printable(std::string(title, titleEnd))) +
           line("cartridge type", hex(type, 2) + (typeName.empty() ? "" : " " + typeName)) +
           line("ROM size", romSize(image)) +
           line("header checksum", checked(image[HEADER_CHECKSUM_ADDRESS], headerChecksum(image), 2)) +
           line("global checksum", checked(global, globalChecksum(image), 4));
}

}  // namespace zorv::dump
