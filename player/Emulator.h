// The one seam to libmgba: a Game Boy core with its screen, its serial capture and the reads and
// controls zorvPlay needs. Everything else in the player speaks in these terms.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Buttons.h"
#include "GameBoyModel.h"
#include "SerialCapture.h"

struct mCore;

namespace zorv::player {

constexpr int SCREEN_WIDTH = 160;
constexpr int SCREEN_HEIGHT = 144;

// mGBA's Game Boy clock runs at twice the normal speed's T-cycle rate, 8,388,608 units a second:
// 8 units per M-cycle at normal speed, 4 at the colour models' double speed.
constexpr std::int64_t TIMING_UNITS_PER_SECOND = 8'388'608;
constexpr std::int64_t TIMING_UNITS_PER_M_CYCLE = 8;

struct Emulator {
    mCore* core = nullptr;
    std::vector<std::uint8_t> rom;          // the ROM's bytes, which mGBA reads in place while it runs
    std::vector<std::uint32_t> screen;      // SCREEN_WIDTH x SCREEN_HEIGHT, mGBA's 32-bit colour
    std::unique_ptr<SerialCapture> serial;  // at a fixed address: mGBA keeps a pointer to its driver
};

// Loads and resets the ROM `rom` (the bytes of the file `displayName`, already checked), attaches
// the serial capture; returns an error message, empty on success (`emulator` is then ready to run).
// The machine runs headless: no sound is sampled, the timer (which the runtime never uses) stands
// still, and the screen is drawn only once setRendering asks for it. None of it changes what the
// CPU does, nor its timing.
std::string startEmulator(Emulator& emulator, std::vector<std::uint8_t> rom, const std::string& displayName,
                          GameBoyModel model = GameBoyModel::DMG);
void stopEmulator(Emulator& emulator);

// Whether the frames from the next one on are drawn into `screen` (call between frames: a frame
// is drawn whole or not at all). Without drawing, the video still keeps its modes, LY and STAT,
// and follows every register write, so the first frame drawn shows the screen right.
void setRendering(Emulator& emulator, bool on);

void runFrame(Emulator& emulator);
void stepInstruction(Emulator& emulator);
std::uint32_t frameCounter(const Emulator& emulator);

// The emulated clock in mGBA's units; a 32-bit counter that wraps: subtract only near readings.
std::int32_t clockNow(const Emulator& emulator);

// The units from `before` to `after`, two near readings of clockNow, right across a wrap too.
inline std::int32_t clockUnitsBetween(std::int32_t before, std::int32_t after) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(after) - static_cast<std::uint32_t>(before));
}

// The clock units an M-cycle takes at the CPU's present speed.
std::int32_t unitsPerMCycle(const Emulator& emulator);

std::uint8_t readByte(const Emulator& emulator, std::uint16_t address);
void setButtons(Emulator& emulator, std::uint32_t buttons);  // a mask of Button bits

// A snapshot of the whole machine, a serial transfer under way and the capture's last SB included,
// to run a stretch again.
void saveMachine(Emulator& emulator, std::vector<std::uint8_t>& snapshot);
void loadMachine(Emulator& emulator, const std::vector<std::uint8_t>& snapshot);

}  // namespace zorv::player
