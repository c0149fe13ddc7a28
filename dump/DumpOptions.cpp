#include "DumpOptions.h"

namespace zorv::dump {

const char* const DUMP_USAGE = "usage: zorvDump ROM [--program NAME|NUMBER]";

ParsedDumpOptions parseDumpOptions(const std::vector<std::string>& arguments) {
    ParsedDumpOptions parsed;
    DumpOptions& options = parsed.options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string& argument = arguments[i];
        if (argument == "--program") {
            if (i + 1 == arguments.size()) {
                parsed.error = "--program needs a value";
                return parsed;
            }
            options.program = arguments[++i];
            if (options.program.empty()) {
                parsed.error = "--program needs a name or a number";
                return parsed;
            }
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

}  // namespace zorv::dump
