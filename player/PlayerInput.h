// The input zorvPlay types, beside the ROM (tools/RomFile), opened before the emulator starts so
// that a bad path fails at once; openInput returns an error message, empty on success.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "platform/FileIdentity.h"

namespace zorv::player {

// The most input read before the run, some 150 million frames of typing at about 9 frames a key;
// more can come through a pipe, which is read as the program asks.
constexpr std::size_t MAX_INPUT_SIZE = 16 * 1024 * 1024;

// The input zorvPlay types, as openInput found it.
struct PlayerInput {
    std::vector<std::uint8_t> bytes;  // read before the run (not yet checked typeable)
    // Read as the program asks instead, a line at a time, so that an endless stream neither fills
    // memory nor holds up the run: standard input or the input file when it is a pipe, a socket or
    // a terminal.
    std::FILE* live = nullptr;
    std::string name;       // for messages: "'in.txt'", or "from standard input"
    FileIdentity identity;  // when it is a regular file or a pipe, which a screenshot must not be
};

// Opens the input at `path` (standard input when empty). A pipe, a socket or a terminal is left to
// read live (a named pipe is opened without waiting for its writer; its reads wait instead).
// Anything else (a regular file, a device) is read here to its end, or to its first byte that the
// keyboard cannot type at all, since the run is refused there anyway (an endless stream of such
// bytes, /dev/zero, ends the read too), and to at most MAX_INPUT_SIZE bytes.
std::string openInput(const std::string& path, PlayerInput& input);

}  // namespace zorv::player
