#include "Play.h"

#include <algorithm>

#include "Emulator.h"
#include "Failure.h"
#include "FrameRunner.h"
#include "MenuSelect.h"
#include "RuntimeState.h"
#include "Screenshot.h"

namespace zorv::player {
namespace {

// The screenshot of a run that failed: at the end of the frame budget its last frame was drawn
// already; any other stop (an output or input failure) is drawn a frame later, the buttons released.
void drawForScreenshot(Emulator& emulator, const FrameRunner& runner) {
    if (outOfFrames(runner)) {
        return;
    }
    setRendering(emulator, true);
    setButtons(emulator, 0);
    runFrame(emulator);
}

// After the program's end the frame budget no longer counts: the machine runs on to the
// screenshots still to come, the end's own a few frames on, once the runtime's last drawing shows.
void runOnAfterTheEnd(FrameRunner& runner, const std::string& screenshotPath) {
    if (!screenshotPath.empty()) {
        addFrameScreenshot(runner.screenshots, runner.frames + SETTLE_FRAMES, screenshotPath);
    }
    if (framesToShoot(runner.screenshots)) {
        runner.maxFrames = std::max(runner.maxFrames, runner.screenshots.atFrames.back().frame);
    }
    while (framesToShoot(runner.screenshots) && !runnerStopped(runner)) {
        advanceFrame(runner);
    }
}

// Why the started program's run ended, as a status (with its message).
int outcome(const FrameRunner& runner, const Typist& typist) {
    if (runner.outputError != 0) {
        return fail(outputFailure(runner.outputError), EXIT_OUTPUT_FAILED);
    }
    if (!typist.problem.empty()) {
        return fail(typist.problem);
    }
    if (runtimeState(runner.emulator) == STATE_WAITING_FOR_INPUT && typist.endTyped) {
        return fail("the program waits for input after the end of its input", EXIT_INPUT_USED_UP);
    }
    if (runtimeState(runner.emulator) != STATE_ENDED) {
        std::string frames = std::to_string(runner.maxFrames) + (runner.maxFrames == 1 ? " frame" : " frames");
        return fail("the program did not end within " + frames + " (" + gameBoyTime(runner.maxFrames) +
                        " of Game Boy time); --max-frames N gives it more",
                    EXIT_TIMEOUT);
    }
    if (runner.countCycles) {
        std::fprintf(stderr, "cycles: %lld\nseconds: %.6f\n", static_cast<long long>(cycleCount(runner)),
                     emulatedSeconds(runner));
    }
    return EXIT_ENDED;
}

}  // namespace

void playToEnd(FrameRunner& runner, Typist& typist) {
    for (std::uint8_t state = runtimeState(runner.emulator);
         state != STATE_ENDED && !runnerStopped(runner) && typist.problem.empty();
         state = runtimeState(runner.emulator)) {
        if (state == STATE_WAITING_FOR_INPUT) {
            if (!runner.screenshots.inputSeen) {
                hideProgress(runner.progress);
                takeInputScreenshots(runner.screenshots, runner.emulator);
            }
            if (typist.endTyped) {
                break;  // nothing is left to type: a live input is used up only once it has ended
            }
            long before = runner.frames;
            typeFrame(runner, typist);
            typist.frames += runner.frames - before;
        } else {
            advanceFrame(runner);
        }
    }
}

int play(const PlayerOptions& options, std::vector<std::uint8_t> rom, Typist& typist, int number) {
    Emulator emulator;
    std::string error = startEmulator(emulator, std::move(rom), options.romPath, options.model);
    if (!error.empty()) {
        return fail(error);
    }
    FrameRunner runner{.emulator = emulator,
                       .output = stdout,
                       .maxFrames = options.maxFrames,
                       .countCycles = options.cycles,
                       .drawLastFrame = !options.screenshotPath.empty(),
                       .screenshots = planScreenshots(options.screenshotsAt),
                       .progress = progressOnStandardError(typist.live != nullptr, WallClock::now())};
    startProgram(runner, number);
    int status = EXIT_ENDED;
    bool ended = false;
    int started = readWord(emulator, H_PROGRAM_NUMBER_HIGH, H_PROGRAM_NUMBER);
    if (!runnerStopped(runner) && started != number) {
        endProgress(runner.progress);
        status =
            fail("the runtime started program " + std::to_string(started) + " instead of " + std::to_string(number));
    } else {
        playToEnd(runner, typist);
        ended = runner.outputError == 0 && typist.problem.empty() && runtimeState(emulator) == STATE_ENDED;
        if (ended) {
            runOnAfterTheEnd(runner, options.screenshotPath);
        }
        endProgress(runner.progress);
        status = outcome(runner, typist);
    }
    if (!options.screenshotPath.empty() && !ended) {
        drawForScreenshot(emulator, runner);
        error = writeScreenshot(options.screenshotPath, emulator.screen, SCREEN_WIDTH, SCREEN_HEIGHT);
        if (!error.empty()) {
            fail(error, EXIT_OUTPUT_FAILED);
        }
    }
    bool missed = reportMissedScreenshots(runner.screenshots, runner.frames);
    if (status == EXIT_ENDED && (missed || runner.screenshots.failed)) {
        status = EXIT_OUTPUT_FAILED;
    }
    stopEmulator(emulator);
    return status;
}

}  // namespace zorv::player
