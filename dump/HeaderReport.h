// The cartridge header as zorvDump shows it: the title, the cartridge type, the ROM size against the
// file's own size, and both checksums against the image's bytes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorv::dump {

// The name of the cartridge types the fixer gives zorv images ("ROM only", "MBC3", "MBC5"); empty
// for any other.
std::string cartridgeTypeName(std::uint8_t type);

// The section's lines, each ending in a newline. The image holds at least the whole header.
std::string headerReport(const std::vector<std::uint8_t>& image);

}  // namespace zorv::dump
