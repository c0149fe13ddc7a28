// A ROM played on Debian's gambatte libretro core, headless: the steps of a case pressed in turn
// within a budget of frames, the last frame and the tiles in video RAM kept, the core closed again.
// gambatte is strict about the hardware, a second emulator to hold zorvPlay's (mGBA's) screens
// against.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ScreenCells.h"

namespace zorv::gambatte {

// Long enough for a runtime that polls once a frame to see every press, and the release, once.
constexpr int HOLD_FRAMES = 3;
constexpr int RELEASE_FRAMES = 6;

enum class StepKind { Frames, Press, Wait };

struct Step {
    StepKind kind = StepKind::Frames;
    std::uint32_t buttons = 0;  // player::Button bits held (zorvPlay's mask)
    long count = 1;             // frames to run, or presses
    std::string text;           // what a row of the screen must show
};

using Steps = std::vector<Step>;

// `count` frames with no button held.
Step frames(long count);
// The buttons held for HOLD_FRAMES, then released for RELEASE_FRAMES; `count` times.
Step press(std::uint32_t buttons, long count = 1);
// Frames until a row of the screen shows `text`.
Step waitFor(std::string text);

// The steps of `first`, then those of `then`.
Steps operator+(Steps first, const Steps& then);

struct GambatteRun {
    std::string error;                   // the core or the ROM could not be loaded
    bool finished = false;               // every step done within the budget
    std::string stopped;                 // otherwise: the step under way, for the message
    std::vector<std::uint8_t> rgb;       // the last frame, 3 bytes a pixel, row by row
    std::vector<std::uint8_t> tileData;  // TILE_DATA_SIZE bytes from 0x8000 at the end
};

// What a run shows after each of its frames: the screen read with the tiles then in video RAM.
using FrameWatch = std::function<void(const ScreenCells& cells, long frame)>;

// Plays the ROM at `romPath` on the `hardwareMode` (GB, GBC or GBA) for at most `maxFrames`, and
// shows `watch`, when given, every frame.
GambatteRun playOnGambatte(const std::string& romPath, const Steps& steps, const std::string& hardwareMode,
                           long maxFrames, const FrameWatch& watch = {});

// The screen of the run's last frame, read with the tiles it left in video RAM.
ScreenCells cellsOf(const GambatteRun& run);

}  // namespace zorv::gambatte
