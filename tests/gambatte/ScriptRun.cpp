/*
 * Plays a script step by step through hold(), which advances the core frame by frame with a set of
 * buttons and checks the budget before each frame. The first step that cannot finish ends the
 * script and is named in the outcome.
 */
#include "ScriptRun.h"

namespace zorv::gambatte {
namespace {

// Runs `count` frames with `buttons` held; false when the budget ran out first.
bool hold(LibretroCore& core, std::uint16_t buttons, long count, long maxFrames) {
    core.buttons = buttons;
    for (long i = 0; i < count; ++i) {
        // Checked before the frame, so a step that needs exactly the frames left still succeeds.
        if (core.frames >= maxFrames) return false;
        runFrame(core);
    }
    core.buttons = 0;
    return true;
}

bool runStep(LibretroCore& core, const ScriptStep& step, long maxFrames) {
    switch (step.kind) {
    case StepKind::Frames:
        return hold(core, 0, step.count, maxFrames);
    case StepKind::Press:
        for (long i = 0; i < step.count; ++i) {
            // The release makes the next press of the same button a new one instead of one long
            // hold.
            if (!hold(core, step.buttons, HOLD_FRAMES, maxFrames) || !hold(core, 0, RELEASE_FRAMES, maxFrames)) {
                return false;
            }
        }
        return true;
    case StepKind::Wait:
        // The screen is read before a frame runs: text already showing costs none.
        while (!showsText(currentCells(core), step.text)) {
            if (!hold(core, 0, 1, maxFrames)) return false;
        }
        return true;
    }
    return false;
}

}  // namespace

ScreenCells currentCells(const LibretroCore& core) {
    return readCells(shadesOf(core.rgb), readTileSet(core.videoRam));
}

ScriptOutcome runScript(LibretroCore& core, const std::vector<ScriptStep>& steps, long maxFrames) {
    for (const ScriptStep& step : steps) {
        if (!runStep(core, step, maxFrames)) {
            std::string what = step.kind == StepKind::Wait ? "waiting for \"" + step.text + "\"" : "a step";
            return {.finished = false,
                    .stopped = what + " (line " + std::to_string(step.line) + ") when the " +
                               std::to_string(maxFrames) + " frames were spent"};
        }
    }
    return {.finished = true, .stopped = ""};
}

}  // namespace zorv::gambatte
