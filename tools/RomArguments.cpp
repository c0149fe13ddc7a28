/*
 * Sorts command-line arguments one at a time for a caller that walks the list with its own index,
 * and words the errors; the return value tells only whether the argument was taken, so `error`
 * needs its own check.
 */
#include "RomArguments.h"

namespace zorv::tools {

bool takeRomArgument(const std::vector<std::string>& arguments, std::size_t& i, std::string& romPath,
                     std::string& program, std::string& error) {
    const std::string& argument = arguments[i];
    if (argument == "--program") {
        if (i + 1 == arguments.size()) {
            error = "--program needs a value";
        } else if ((program = arguments[++i]).empty()) {
            error = "--program needs a name or a number";
        }
        return true;
    }
    if (argument.starts_with("--")) {
        return false;
    }
    // An empty `romPath` means no ROM yet, so an empty argument passes here without an error.
    if (romPath.empty()) {
        romPath = argument;
    } else {
        error = "more than one ROM given ('" + romPath + "', '" + argument + "')";
    }
    return true;
}

std::string unknownOptionError(const std::string& option) {
    return "unknown option '" + option + "'";
}

std::string missingRomError(const std::string& romPath) {
    return romPath.empty() ? "no ROM given" : "";
}

}  // namespace zorv::tools
