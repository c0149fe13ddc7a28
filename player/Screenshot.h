// The screen as a PNG file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorv::player {

// Writes `pixels` (width x height of mGBA's 32-bit colour: red in the lowest byte) as an 8-bit RGB
// PNG; returns an error message, empty on success.
std::string writeScreenshot(const std::string& path, const std::vector<std::uint32_t>& pixels, int width,
                            int height);

}  // namespace zorv::player
