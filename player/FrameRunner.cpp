#include "FrameRunner.h"

#include <cerrno>
#include <cmath>

#include "RuntimeState.h"

namespace zorv::player {
namespace {

// Counts the units of one stretch of emulation against the program's run, and notes its start
// and end by the state the stretch left behind. The speed is the one the runtime chose at boot,
// before any program starts.
void account(const Emulator& emulator, CycleCount& cycles, std::int32_t before, std::int32_t after,
             std::uint8_t state) {
    if (cycles.started && !cycles.ended) {
        std::int32_t units = clockUnitsBetween(before, after);
        cycles.units += units;
        cycles.mCycles += units / unitsPerMCycle(emulator);
    }
    if (!cycles.started && hasStarted(state)) {
        cycles.started = true;
        cycles.units = 0;
    }
    if (cycles.started && state == STATE_ENDED) {
        cycles.ended = true;
    }
}

// Replays the frame saved in the snapshot one instruction at a time up to the transition the
// whole-frame run revealed. After the start the rest of the frame runs on with the next
// advanceFrame, which counts it; after the end nothing is counted, and it runs on at once. Either
// way the frames counted are those a run without the count has, so that the budget and the
// screenshots fall on the same frames.
void replayToTransition(FrameRunner& runner, std::size_t outputMark) {
    Emulator& emulator = runner.emulator;
    loadMachine(emulator, runner.snapshot);
    --runner.frames;
    // The bytes of the frame, not yet passed on, will be shifted out again by the replay.
    emulator.serial->bytes.resize(outputMark);
    bool startedBefore = runner.cycles.started;
    std::uint32_t frame = frameCounter(emulator);
    while (frameCounter(emulator) == frame) {
        std::int32_t before = clockNow(emulator);
        stepInstruction(emulator);
        account(emulator, runner.cycles, before, clockNow(emulator), runtimeState(emulator));
        if (!startedBefore && runner.cycles.started && !runner.cycles.ended) {
            return;
        }
        if (runner.cycles.ended) {
            if (frameCounter(emulator) == frame) runFrame(emulator);
            break;
        }
    }
    ++runner.frames;
}

// Writes what the frame shifted out and lets it go: a program that writes without end keeps no
// more than a frame's bytes.
void passOutputOn(FrameRunner& runner) {
    std::vector<std::uint8_t>& bytes = runner.emulator.serial->bytes;
    if (!bytes.empty()) {
        beforeOutput(runner.progress, bytes.back(), WallClock::now());
        errno = 0;
        bool written = std::fwrite(bytes.data(), 1, bytes.size(), runner.output) == bytes.size() &&
                       std::fflush(runner.output) == 0;
        if (!written) {
            runner.outputError = errno != 0 ? errno : EIO;
        }
        runner.bytesPassedOn += bytes.size();
        bytes.clear();
    }
}

}  // namespace

std::string gameBoyTime(long frames) {
    double seconds = static_cast<double>(frames) / FRAMES_PER_SECOND;
    char text[64];
    if (std::round(seconds * 10) < 600) {
        std::snprintf(text, sizeof text, "%.1f s", seconds);
        return text;
    }
    auto whole = static_cast<long long>(std::llround(seconds));
    long long hours = whole / 3600;
    if (hours > 0) {
        std::snprintf(text, sizeof text, "%lld h %lld min %lld s", hours, whole / 60 % 60, whole % 60);
    } else {
        std::snprintf(text, sizeof text, "%lld min %lld s", whole / 60, whole % 60);
    }
    return text;
}

void advanceFrame(FrameRunner& runner) {
    if (runnerStopped(runner)) {
        return;
    }
    Emulator& emulator = runner.emulator;
    bool watching = runner.countCycles && !runner.cycles.ended;
    std::size_t outputMark = emulator.serial->bytes.size();
    if (watching) {
        saveMachine(emulator, runner.snapshot);
    }
    bool screenshot = screenshotAfter(runner.screenshots, runner.frames + 1);
    if (screenshot || (runner.drawLastFrame && runner.frames + 1 == runner.maxFrames)) {
        setRendering(emulator, true);
    }
    std::int32_t before = clockNow(emulator);
    runFrame(emulator);
    std::int32_t after = clockNow(emulator);
    ++runner.frames;
    // Taken before a replay below, which runs part of the frame again: this is the whole of it.
    if (screenshot) {
        hideProgress(runner.progress);
        takeFrameScreenshots(runner.screenshots, emulator, runner.frames);
        setRendering(emulator, false);
    }
    if (watching) {
        std::uint8_t state = runtimeState(emulator);
        bool starts = !runner.cycles.started && hasStarted(state);
        bool ends = runner.cycles.started && state == STATE_ENDED;
        if (starts || ends) {
            replayToTransition(runner, outputMark);
        } else {
            account(emulator, runner.cycles, before, after, state);
        }
    }
    passOutputOn(runner);
    updateProgress(runner.progress, runtimeState(emulator) == STATE_WAITING_FOR_INPUT, runner.frames,
                   runner.bytesPassedOn, WallClock::now());
}

}  // namespace zorv::player
