// The button script that zorvGambatte plays: one step a line, '#' starts a comment.
//   frames N       run N frames with no button held
//   press B[+B] [N] hold the buttons (A B SELECT START UP DOWN LEFT RIGHT) for HOLD_FRAMES, then
//                  release them for RELEASE_FRAMES; N times (once by default)
//   wait TEXT      run frames until a row of the screen shows TEXT (the rest of the line)
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace zorv::gambatte {

// Long enough for a runtime that polls once a frame to see every press, and the release, once.
constexpr int HOLD_FRAMES = 3;
constexpr int RELEASE_FRAMES = 6;

enum class StepKind { Frames, Press, Wait };

struct ScriptStep {
    StepKind kind = StepKind::Frames;
    std::uint16_t buttons = 0;  // bit RETRO_DEVICE_ID_JOYPAD_x for each button held
    long count = 1;             // frames to run, or presses
    std::string text;           // what to wait for
    int line = 0;               // in the script, from 1
};

struct ParsedScript {
    std::vector<ScriptStep> steps;
    std::string error;  // "line N: ..." for the first bad line
};

ParsedScript parseScript(const std::string& script);

}  // namespace zorv::gambatte
