// Reading the ROM file zorvPlay and zorvDump are given, checked before anything else looks at it.
// Each returns an error message, empty on success.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "CartridgeHeader.h"
#include "RomDatabase.h"

namespace zorv::tools {

// The largest Game Boy cartridge ROM (MBC5, 512 banks of 16 KiB), the fixer's limit too.
using fixer::MAX_ROM_SIZE;

// Reads the ROM at `path`: a regular file of at most MAX_ROM_SIZE bytes, of which no more is read
// (a device or a growing file cannot make the read endless).
std::string readRomFile(const std::string& path, std::vector<std::uint8_t>& bytes);

// Reads the ROM at `path` as readRomFile does, then takes its database (parseRomDatabase): the
// error is the first of the two.
std::string readRom(const std::string& path, std::vector<std::uint8_t>& bytes, RomDatabase& database);

// Appends what `fd` holds until its end or until `bytes` holds `limit` bytes; with `stopAt`, also
// after the chunk that brings the first byte `stopAt` accepts. Returns 0, or the errno of the read
// that failed.
int readUpTo(int fd, std::vector<std::uint8_t>& bytes, std::size_t limit, bool (*stopAt)(std::uint8_t byte) = nullptr);

// A path as messages show it: 'path'.
std::string quoted(const std::string& path);

}  // namespace zorv::tools
