// Running the header fixer RGBFIX.EXE on the written image.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace zorv {

// The most code banks an MBC3 cartridge can select: its ROM bank register keeps 7 bits, so bank
// 0x80 would read as bank 0 (which the chip turns into bank 1).
constexpr std::size_t MBC3_MAX_CODE_BANKS = 127;

// The fixer's arguments: -q -p -v, the cartridge type, then the image's path as one argument.
// Cartridge type by the number of code banks: one bank -b00 (ROM only, no bank register); 2 to 127
// banks -b11 (MBC3); more -b19 (MBC5, whose register at 0x2000..0x2FFF takes all 8 bits, so the
// runtime's bank write to 0x2100 reaches banks 128 to 255 as well).
std::vector<std::string> headerFixerArguments(const std::string& imagePath, std::size_t bankCount);

enum class FixerOutcome {
    Fixed,        // RGBFIX.EXE started and ended with status 0
    Failed,       // it could not be started, or it ended with another status: the image is as written
    Interrupted,  // it did not end on its own (a signal): the image may be part way through a change
};

// Runs RGBFIX.EXE, found on PATH, on the image at `imagePath`, from `folder` ("" for the current
// folder).
FixerOutcome runHeaderFixer(const std::string& imagePath, std::size_t bankCount, const std::string& folder);

}  // namespace zorv
