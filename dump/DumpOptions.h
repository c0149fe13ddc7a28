// zorvDump's command line:
//   zorvDump ROM [--program NAME|NUMBER]
#pragma once

#include <string>
#include <vector>

namespace zorv::dump {

struct DumpOptions {
    std::string romPath;
    std::string program;  // a database name or a 1-based number; empty: every program
    bool help = false;    // --help: the usage and a line for each option, on standard output
};

struct ParsedDumpOptions {
    DumpOptions options;
    std::string error;  // empty when the command line is good
};

extern const char* const DUMP_USAGE;
extern const char* const DUMP_HELP;  // the lines after the usage for --help

// `arguments` excludes the program name. The option may come before or after the ROM.
ParsedDumpOptions parseDumpOptions(const std::vector<std::string>& arguments);

}  // namespace zorv::dump
