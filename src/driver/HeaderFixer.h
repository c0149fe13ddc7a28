// Running the header fixer RGBFIX.EXE on the written image.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zorv {

// The fixer's arguments: -q -p -v, the cartridge type (-b00 for one code bank, ROM only; -b11 for
// more, MBC3), then the image path as one argument.
std::vector<std::string> headerFixerArguments(const std::string& outputPath, std::size_t bankCount);

// True when RGBFIX.EXE, found on PATH, started and ended with status 0.
bool runHeaderFixer(const std::string& outputPath, std::size_t bankCount);

}  // namespace zorv
