// Whether a file's bytes are a Game Boy ROM image, one zorvBuild may replace: zorvBuild refuses to
// replace anything else (a source named as the output by mistake).
#pragma once

#include <cstdint>
#include <span>

namespace zorv {

// A size an image can have: whole 16 KiB banks, from two banks to the largest cartridge (8 MiB).
bool isImageSize(std::uint64_t size);

// True for an empty file, and for bytes of an image size that hold either the boot logo at 0x104
// (a cartridge: what a fixer leaves, and what the runtime's head image already holds) or a file
// database at 0x3000 that reads back whole (what zorvBuild writes before any fixer, whatever the
// head image holds).
bool looksLikeGameBoyImage(std::span<const std::uint8_t> bytes);

}  // namespace zorv
