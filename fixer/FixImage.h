// What the fixer does to an image in memory, in the order the switches take effect.
#pragma once

#include <string>

#include "CartridgeHeader.h"
#include "FixerOptions.h"

namespace zorv::fixer {

struct FixResult {
    std::string error;    // empty on success; the image is then changed
    std::string summary;  // on success: what was done, for the one line printed without -q
};

// Cartridge type, then padding, then logo, size code and checksums (they cover the padded image).
// Refuses, changing nothing, an image shorter than the header, one that no ROM size can hold, and
// (for -v without -p) one whose size is not itself a ROM size.
FixResult fixImage(Image& image, const FixerOptions& options);

}  // namespace zorv::fixer
