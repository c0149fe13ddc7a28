// zorvPlay's command line:
//   zorvPlay ROM [--program NAME|NUMBER] [--input FILE] [--screenshot FILE.png]
//                [--screenshot-at FRAME|input:FILE.png]... [--max-frames N] [--cycles] [--model dmg|cgb|agb]
#pragma once

#include <string>
#include <vector>

#include "ChosenScreenshots.h"
#include "GameBoyModel.h"

namespace zorv::player {

constexpr long DEFAULT_MAX_FRAMES = 216000;  // one hour of emulated time

struct PlayerOptions {
    std::string romPath;
    std::string program;                            // a database name or a 1-based number; empty: the first program
    std::string inputPath;                          // empty: standard input
    std::string screenshotPath;                     // empty: no screenshot
    std::vector<ChosenScreenshot> screenshotsAt{};  // --screenshot-at, in the order given
    long maxFrames = DEFAULT_MAX_FRAMES;
    bool cycles = false;
    bool help = false;  // --help: the usage and a line for each option, on standard output
    GameBoyModel model = GameBoyModel::DMG;
};

struct ParsedPlayerOptions {
    PlayerOptions options;
    std::string error;  // empty when the command line is good
};

extern const char* const PLAYER_USAGE;
extern const char* const PLAYER_HELP;  // the lines after the usage for --help

// `arguments` excludes the program name. Options may come before or after the ROM.
ParsedPlayerOptions parsePlayerOptions(const std::vector<std::string>& arguments);

}  // namespace zorv::player
