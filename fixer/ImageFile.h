// Reading the image and replacing it whole, so that a failure never leaves it half written.
#pragma once

#include <string>

#include "CartridgeHeader.h"

namespace zorv::fixer {

// Reads every byte of `path` into `image`; returns an error message, empty on success.
std::string readImage(const std::string& path, Image& image);

// Writes `image` to a new file beside `path` and renames it over `path`; returns an error message,
// empty on success. On failure `path` is untouched and the new file removed.
std::string replaceImage(const std::string& path, const Image& image);

}  // namespace zorv::fixer
