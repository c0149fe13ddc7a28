#include "DumpOptions.h"

#include "RomArguments.h"

namespace zorv::dump {

const char* const DUMP_USAGE = "usage: zorvDump ROM [--program NAME|NUMBER]";

const char* const DUMP_HELP =
    "  --program NAME|NUMBER  list only the program of this name or number in the menu\n"
    "  --help                 print this help\n";

ParsedDumpOptions parseDumpOptions(const std::vector<std::string>& arguments) {
    ParsedDumpOptions parsed;
    DumpOptions& options = parsed.options;
    for (std::size_t i = 0; i < arguments.size() && parsed.error.empty(); ++i) {
        if (arguments[i] == "--help") {
            options.help = true;
        } else if (!tools::takeRomArgument(arguments, i, options.romPath, options.program, parsed.error)) {
            parsed.error = tools::unknownOptionError(arguments[i]);
        }
    }
    // With --help no ROM is needed, so a missing one is no error then.
    if (parsed.error.empty() && !options.help) {
        parsed.error = tools::missingRomError(options.romPath);
    }
    return parsed;
}

}  // namespace zorv::dump
