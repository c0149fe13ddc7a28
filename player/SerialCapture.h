// The link port as the program's output channel: every byte the runtime shifts out is kept until
// it is passed on (FrameRunner), so that what it holds stays within a frame's bytes.
#pragma once

#include <mgba/gb/interface.h>

#include <cstdint>
#include <vector>

namespace zorv::player {

// The runtime writes each output byte to SB and then starts a transfer by writing SC with the
// enable bit set; the byte counts when the transfer starts. `driver` comes first so that the hooks
// can find the capture from the driver pointer mGBA hands them.
struct SerialCapture {
    GBSIODriver driver{};
    std::uint8_t lastSB = 0xFF;
    std::vector<std::uint8_t> bytes;  // shifted out and not yet passed on
};

// Fills in the hooks; attach `capture.driver` to the emulated serial port after load and reset.
void initSerialCapture(SerialCapture& capture);

}  // namespace zorv::player
