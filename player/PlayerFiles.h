// The files zorvPlay is given, checked before the emulator starts so that a bad path fails at once:
// the ROM (zorvDump's too), the input and the screenshot's folder. Each returns an error message,
// empty on success.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CartridgeHeader.h"
#include "RomDatabase.h"

namespace zorv::player {

// The largest Game Boy cartridge ROM (MBC5, 512 banks of 16 KiB), the fixer's limit too.
using fixer::MAX_ROM_SIZE;

// Reads the ROM at `path`: a regular file of at most MAX_ROM_SIZE bytes, of which no more is read
// (a device or a growing file cannot make the read endless).
std::string readRomFile(const std::string& path, std::vector<std::uint8_t>& bytes);

// Reads the ROM at `path` as readRomFile does, then takes its directory (parseRomDatabase): the
// error is the first of the two.
std::string readRom(const std::string& path, std::vector<std::uint8_t>& bytes, RomDatabase& database);

// Reads the input at `path` (standard input when empty) to its end, or to its first byte that the
// keyboard cannot type, since the run is refused there anyway: an endless stream of such bytes
// (/dev/zero) ends the read too.
std::string readInput(const std::string& path, std::vector<std::uint8_t>& bytes);

// Checks that a screenshot can be created at `path`: its folder exists and is writable, and `path`
// is not itself a folder.
std::string checkScreenshotPath(const std::string& path);

}  // namespace zorv::player
