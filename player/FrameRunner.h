// Runs the machine frame by frame: passes the program's output on (and notes when that fails), keeps
// to the frame budget, saves the screen after chosen frames, keeps the progress line up to date,
// and when asked counts the exact M-cycles from the program's start to its end.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

#include "ChosenScreenshots.h"
#include "Emulator.h"
#include "Progress.h"

namespace zorv::player {

struct CycleCount {
    bool started = false;      // the state has become "running" (or later) once
    bool ended = false;        // ... and then "ended"
    std::int64_t units = 0;    // mGBA clock units between the two, so far: the emulated time
    std::int64_t mCycles = 0;  // the CPU's M-cycles between the two, the same at either speed
};

struct FrameRunner {
    Emulator& emulator;
    std::FILE* output = nullptr;  // where the program's bytes go, flushed after every frame
    long maxFrames = 0;
    bool countCycles = false;
    bool drawLastFrame = false;  // the last frame of the budget is drawn, for a screenshot of a timeout
    long frames = 0;
    CycleCount cycles{};
    std::uint64_t bytesPassedOn = 0;       // taken from emulator.serial->bytes and written, so far
    std::vector<std::uint8_t> snapshot{};  // the machine at the start of the current frame
    int outputError = 0;                   // errno of the first failed write to `output`; 0: none
    ScreenshotPlan screenshots{};          // the screenshots at chosen frames, taken as they come
    Progress progress{};                   // the line on a terminal that tells how far the run has come
};

// Runs one frame (unless the run has stopped). With cycle counting, a frame in which the program
// starts or ends is run again from its start, instruction by instruction, to find the exact points.
void advanceFrame(FrameRunner& runner);

// A frame of the Game Boy's screen: 70224 T-cycles of its 4194304 Hz clock (about 59.73 a second).
constexpr double FRAMES_PER_SECOND = 4194304.0 / 70224.0;

// How long `frames` frames take on a Game Boy, for a person: "1.5 s", "2 min 5 s", "1 h 0 min 16 s".
std::string gameBoyTime(long frames);

inline bool outOfFrames(const FrameRunner& runner) {
    return runner.frames >= runner.maxFrames;
}

// Out of frames, or the program's output can no longer be passed on: nothing more is worth running.
inline bool runnerStopped(const FrameRunner& runner) {
    return outOfFrames(runner) || runner.outputError != 0;
}

inline std::int64_t cycleCount(const FrameRunner& runner) {
    return runner.cycles.mCycles;
}

inline double emulatedSeconds(const FrameRunner& runner) {
    return static_cast<double>(runner.cycles.units) / TIMING_UNITS_PER_SECOND;
}

}  // namespace zorv::player
