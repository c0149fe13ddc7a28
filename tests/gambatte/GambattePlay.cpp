#include "GambattePlay.h"

#include <utility>

#include "Buttons.h"
#include "LibretroCore.h"
#include "libretro.h"

namespace zorv::gambatte {
namespace {

using namespace zorv::player;

constexpr std::pair<std::uint32_t, unsigned> JOYPAD_IDS[] = {
    {BUTTON_A, RETRO_DEVICE_ID_JOYPAD_A},           {BUTTON_B, RETRO_DEVICE_ID_JOYPAD_B},
    {BUTTON_SELECT, RETRO_DEVICE_ID_JOYPAD_SELECT}, {BUTTON_START, RETRO_DEVICE_ID_JOYPAD_START},
    {BUTTON_UP, RETRO_DEVICE_ID_JOYPAD_UP},         {BUTTON_DOWN, RETRO_DEVICE_ID_JOYPAD_DOWN},
    {BUTTON_LEFT, RETRO_DEVICE_ID_JOYPAD_LEFT},     {BUTTON_RIGHT, RETRO_DEVICE_ID_JOYPAD_RIGHT},
};

// zorvPlay's button mask as the core's: bit RETRO_DEVICE_ID_JOYPAD_x for each button.
std::uint16_t joypadBits(std::uint32_t buttons) {
    std::uint16_t bits = 0;
    for (const auto& [button, id] : JOYPAD_IDS) {
        if (buttons & button) bits |= static_cast<std::uint16_t>(1u << id);
    }
    return bits;
}

// The tiles are read from video RAM anew on each call, as the program may have changed them since
// the last one.
ScreenCells currentCells(const LibretroCore& core) {
    return readCells(shadesOf(core.rgb), readTileSet(core.videoRam));
}

struct Budget {
    long maxFrames;
    const FrameWatch& watch;
};

// Runs `count` frames with `buttons` held; false when the budget ran out first.
bool hold(LibretroCore& core, std::uint32_t buttons, long count, const Budget& budget) {
    core.buttons = joypadBits(buttons);
    for (long i = 0; i < count; ++i) {
        if (core.frames >= budget.maxFrames) return false;
        runFrame(core);
        if (budget.watch) budget.watch(currentCells(core), core.frames);
    }
    core.buttons = 0;
    return true;
}

bool runStep(LibretroCore& core, const Step& step, const Budget& budget) {
    switch (step.kind) {
        case StepKind::Frames:
            return hold(core, 0, step.count, budget);
        case StepKind::Press:
            for (long i = 0; i < step.count; ++i) {
                if (!hold(core, step.buttons, HOLD_FRAMES, budget) || !hold(core, 0, RELEASE_FRAMES, budget)) {
                    return false;
                }
            }
            return true;
        case StepKind::Wait:
            while (!showsText(currentCells(core), step.text)) {
                if (!hold(core, 0, 1, budget)) return false;
            }
            return true;
    }
    return false;
}

}  // namespace

Step frames(long count) {
    return {.kind = StepKind::Frames, .buttons = 0, .count = count, .text = ""};
}

Step press(std::uint32_t buttons, long count) {
    return {.kind = StepKind::Press, .buttons = buttons, .count = count, .text = ""};
}

Step waitFor(std::string text) {
    return {.kind = StepKind::Wait, .buttons = 0, .count = 1, .text = std::move(text)};
}

// `first` is taken by value, so the caller's list stays unchanged while this copy grows.
Steps operator+(Steps first, const Steps& then) {
    first.insert(first.end(), then.begin(), then.end());
    return first;
}

GambatteRun playOnGambatte(const std::string& romPath, const Steps& steps, const std::string& hardwareMode,
                           long maxFrames, const FrameWatch& watch) {
    GambatteRun run;
    LibretroCore core;
    core.hardwareMode = hardwareMode;
    run.error = openCore(core, ZORV_GAMBATTE_CORE);
    if (run.error.empty()) run.error = loadRom(core, romPath);
    if (run.error.empty()) {
        run.finished = true;
        for (std::size_t i = 0; i < steps.size() && run.finished; ++i) {
            run.finished = runStep(core, steps[i], Budget{maxFrames, watch});
            if (!run.finished) {
                std::string what = steps[i].kind == StepKind::Wait ? "waiting for \"" + steps[i].text + "\"" : "a step";
                run.stopped = what + " (step " + std::to_string(i + 1) + ") when the " + std::to_string(maxFrames) +
                              " frames were spent; the screen shows:\n" + describeScreen(currentCells(core));
            }
        }
        run.rgb = core.rgb;
        run.tileData.assign(core.videoRam, core.videoRam + TILE_DATA_SIZE);
    }
    closeCore(core);
    return run;
}

// Needs a run whose `error` is empty; after a failed load both vectors hold nothing.
ScreenCells cellsOf(const GambatteRun& run) {
    return readCells(shadesOf(run.rgb), readTileSet(run.tileData.data()));
}

}  // namespace zorv::gambatte
