#include "PlayerOptions.h"

#include <cerrno>
#include <cstdlib>
#include <utility>

#include "RomArguments.h"

namespace zorv::player {

const char* const PLAYER_USAGE =
    "usage: zorvPlay ROM [--program NAME|NUMBER] [--input FILE] [--screenshot FILE.png] [--max-frames N] "
    "[--cycles] [--model dmg|cgb|agb]";

namespace {

bool parseFrameCount(const std::string& text, long& count) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    errno = 0;
    count = std::strtol(text.c_str(), nullptr, 10);
    return errno == 0 && count > 0;
}

bool parseModel(const std::string& text, GameBoyModel& model) {
    const ModelRow* row = findModel(text);
    if (row != nullptr) model = row->model;
    return row != nullptr;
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
        bool takesValue =
            argument == "--input" || argument == "--screenshot" || argument == "--max-frames" || argument == "--model";
        if (takesValue && i + 1 == arguments.size()) {
            parsed.error = argument + " needs a value";
        } else if (argument == "--input" || argument == "--screenshot") {
            // An empty path would silently mean standard input, or no screenshot.
            (argument == "--input" ? options.inputPath : options.screenshotPath) = arguments[++i];
            if (arguments[i].empty()) {
                parsed.error = argument + " needs a file name";
            }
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
    return parsed;
}

}  // namespace zorv::player
