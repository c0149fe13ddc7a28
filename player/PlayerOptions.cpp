#include "PlayerOptions.h"

#include <cerrno>
#include <cstdlib>

namespace zorv::player {

const char* const PLAYER_USAGE =
    "usage: zorvPlay ROM [--program NAME|NUMBER] [--input FILE] [--screenshot FILE.png] [--max-frames N] "
    "[--cycles]";

namespace {

bool parseFrameCount(const std::string& text, long& count) {
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) {
        return false;
    }
    errno = 0;
    count = std::strtol(text.c_str(), nullptr, 10);
    return errno == 0 && count > 0;
}

}  // namespace

ParsedPlayerOptions parsePlayerOptions(const std::vector<std::string>& arguments) {
    ParsedPlayerOptions parsed;
    PlayerOptions& options = parsed.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        bool takesValue = argument == "--program" || argument == "--input" || argument == "--screenshot" ||
                          argument == "--max-frames";
        if (takesValue && i + 1 == arguments.size()) {
            parsed.error = argument + " needs a value";
            return parsed;
        }
        if (argument == "--program") {
            options.program = arguments[++i];
            if (options.program.empty()) {
                parsed.error = "--program needs a name or a number";
                return parsed;
            }
        } else if (argument == "--input" || argument == "--screenshot") {
            // An empty path would silently mean standard input, or no screenshot.
            (argument == "--input" ? options.inputPath : options.screenshotPath) = arguments[++i];
            if (arguments[i].empty()) {
                parsed.error = argument + " needs a file name";
                return parsed;
            }
        } else if (argument == "--max-frames") {
            if (!parseFrameCount(arguments[++i], options.maxFrames)) {
                parsed.error = "--max-frames needs a positive whole number, not '" + arguments[i] + "'";
                return parsed;
            }
        } else if (argument == "--cycles") {
            options.cycles = true;
        } else if (argument.starts_with("--")) {
            parsed.error = "unknown option '" + argument + "'";
            return parsed;
        } else if (options.romPath.empty()) {
            options.romPath = argument;
        } else {
            parsed.error = "more than one ROM given ('" + options.romPath + "', '" + argument + "')";
            return parsed;
        }
    }
    if (options.romPath.empty()) {
        parsed.error = "no ROM given";
    }
    return parsed;
}

}  // namespace zorv::player
