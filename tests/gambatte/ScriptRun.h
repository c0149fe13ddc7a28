// Plays a button script on the open core, within a budget of frames.
#pragma once

#include <string>
#include <vector>

#include "ButtonScript.h"
#include "LibretroCore.h"
#include "ScreenCells.h"

namespace zorv::gambatte {

struct ScriptOutcome {
    bool finished = false;  // every step done within the budget
    std::string stopped;    // otherwise: the step that was under way, for the message
};

ScriptOutcome runScript(LibretroCore& core, const std::vector<ScriptStep>& steps, long maxFrames);

// The screen of the last frame, read with the tiles now in VRAM.
ScreenCells currentCells(const LibretroCore& core);

}  // namespace zorv::gambatte
