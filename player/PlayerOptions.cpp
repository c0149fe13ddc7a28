#include "PlayerOptions.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "RomArguments.h"

namespace zorv::player {

const char* const PLAYER_USAGE =
    "usage: zorvPlay ROM [--program NAME|NUMBER] [--input FILE] [--screenshot FILE.png] "
    "[--screenshot-at FRAME|input:FILE.png]... [--max-frames N] [--cycles] [--model dmg|cgb|agb]";

const char* const PLAYER_HELP =
    "  --program NAME|NUMBER  pick the program by its name or number in the menu\n"
    "  --input FILE           type its bytes as the program reads (standard input)\n"
    "  --screenshot FILE.png  save the screen at the end\n"
    "  --screenshot-at FRAME:FILE.png  save it after frame FRAME; again for more\n"
    "  --screenshot-at input:FILE.png  save it as the program first waits for input\n"
    "  --max-frames N         end a run after N frames (216000: a Game Boy hour)\n"
    "  --cycles               print the emulated M-cycles and time the program took\n"
    "  --model dmg|cgb|agb    Game Boy (the default), Game Boy Color or Advance\n"
    "  --help                 print this help\n";

namespace {

bool parseFrameCount(const std::string& text, long& count) {
    // strtol alone would accept leading spaces, a sign or trailing text, so "+5" and "10x" are
    // refused before it runs.
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    // strtol reports overflow through errno and leaves it alone on success, so an older value must
    // be cleared first. A count of 0 parses but is refused.
    errno = 0;
    count = std::strtol(text.c_str(), nullptr, 10);
    return errno == 0 && count > 0;
}

bool parseModel(const std::string& text, GameBoyModel& model) {
    const ModelRow* row = findModel(text);
    if (row != nullptr) model = row->model;
    return row != nullptr;
}

// FRAME:FILE or input:FILE; the file's name may hold colons of its own.
bool parseChosenScreenshot(const std::string& text, ChosenScreenshot& screenshot) {
    std::size_t colon = text.find(':');
    if (colon == std::string::npos || colon + 1 == text.size()) {
        return false;
    }
    std::string when = text.substr(0, colon);
    screenshot.path = text.substr(colon + 1);
    screenshot.atInput = when == "input";
    return screenshot.atInput || parseFrameCount(when, screenshot.frame);
}

// A screenshot after a frame the run never reaches could only be missing at the end.
std::string screenshotPastTheBudget(const PlayerOptions& options) {
    for (const ChosenScreenshot& screenshot : options.screenshotsAt) {
        if (!screenshot.atInput && screenshot.frame > options.maxFrames) {
            return "--screenshot-at " + std::to_string(screenshot.frame) + " lies past --max-frames " +
                   std::to_string(options.maxFrames);
        }
    }
    return "";
}

}  // namespace

ParsedPlayerOptions parsePlayerOptions(const std::vector<std::string>& arguments) {
    ParsedPlayerOptions parsed;
    PlayerOptions& options = parsed.options;
    for (std::size_t i = 0; i < arguments.size() && parsed.error.empty(); ++i) {
        if (arguments[i] == "--help") {
            options.help = true;
            continue;
        }
        if (tools::takeRomArgument(arguments, i, options.romPath, options.program, parsed.error)) {
            continue;
        }
        const std::string& argument = arguments[i];
        bool takesValue = argument == "--input" || argument == "--screenshot" || argument == "--screenshot-at" ||
                          argument == "--max-frames" || argument == "--model";
        if (takesValue && i + 1 == arguments.size()) {
            parsed.error = argument + " needs a value";
        } else if (argument == "--input" || argument == "--screenshot") {
            // An empty path would silently mean standard input, or no screenshot.
            (argument == "--input" ? options.inputPath : options.screenshotPath) = arguments[++i];
            if (arguments[i].empty()) {
                parsed.error = argument + " needs a file name";
            }
        } else if (argument == "--screenshot-at") {
            ChosenScreenshot screenshot;
            if (!parseChosenScreenshot(arguments[++i], screenshot)) {
                parsed.error = "--screenshot-at needs FRAME:FILE.png or input:FILE.png, not '" + arguments[i] + "'";
            }
            options.screenshotsAt.push_back(screenshot);
        } else if (argument == "--max-frames") {
            if (!parseFrameCount(arguments[++i], options.maxFrames)) {
                parsed.error = "--max-frames needs a positive whole number, not '" + arguments[i] + "'";
            }
        } else if (argument == "--model") {
            if (!parseModel(arguments[++i], options.model)) {
                parsed.error = "--model is dmg, cgb or agb, not '" + arguments[i] + "'";
            }
        } else if (argument == "--cycles") {
            options.cycles = true;
        } else {
            parsed.error = tools::unknownOptionError(argument);
        }
    }
    if (parsed.error.empty() && !options.help) {
        parsed.error = tools::missingRomError(options.romPath);
    }
    if (parsed.error.empty() && !options.help) {
        parsed.error = screenshotPastTheBudget(options);
    }
    return parsed;
}

}  // namespace zorv::player
