// zorvDump: shows what a zorv ROM holds: its cartridge header, its database of programs and the
// bytecode of one program or of all, one instruction a line. Exit statuses: 0 listed, 1 zorvDump
// itself failed (out of memory), 2 bad arguments or a bad ROM (what was listed up to the fault
// stays on standard output), 4 the listing could not be written.
#include <cstdio>
#include <string>
#include <vector>

#include "DumpOptions.h"
#include "HeaderReport.h"
#include "Listing.h"
#include "Printable.h"
#include "RomFile.h"
#include "ToolMain.h"

namespace {

using namespace zorv;
using namespace zorv::dump;
using tools::printable;
using tools::RomDatabase;

using tools::EXIT_BAD_USE;

constexpr tools::Tool DUMP{.name = "zorvDump", .output = "the listing"};
constexpr int EXIT_LISTED = 0;

// Prints "zorvDump: message" on standard error, after what was listed so far; returns `status`.
int fail(const std::string& message, int status = EXIT_BAD_USE) {
    return tools::fail(DUMP, message, status);
}

int runDump(const std::vector<std::string>& arguments) {
    ParsedDumpOptions parsed = parseDumpOptions(arguments);
    if (!parsed.error.empty()) {
        return fail(parsed.error + "\n" + DUMP_USAGE);
    }
    const DumpOptions& options = parsed.options;
    if (options.help) {
        std::printf("%s\n%s", DUMP_USAGE, DUMP_HELP);
        return EXIT_LISTED;
    }

    std::vector<std::uint8_t> rom;
    RomDatabase database;
    std::string error = tools::readRom(options.romPath, rom, database);
    if (!error.empty()) {
        return fail(error);
    }
    int first = 1;
    int last = static_cast<int>(database.programs.size());
    if (!options.program.empty()) {
        first = last = findProgram(database, options.program);
        if (first == 0) {
            return fail(noProgramMessage(database, options.program));
        }
    }

    std::fputs((headerReport(rom) + "\n" + programTable(database)).c_str(), stdout);
    // Code that entries share is listed once, so that the output stays in proportion to the ROM
    // however many entries name one program, or parts of it.
    bool all = options.program.empty();
    ListedCode listed(all ? rom.size() : 0);
    // A listing that can no longer be written stops there; the guard reports why.
    for (int number = first; number <= last && !std::ferror(stdout); ++number) {
        std::fputs("\n", stdout);
        if (int earlier = all ? sameStartAs(database, number) : 0) {
            listSameCode(database, number, earlier, stdout);
            continue;
        }
        std::string fault = listProgram(rom, database, number, stdout, listed);
        if (!fault.empty()) {
            const std::string& name = database.programs[static_cast<std::size_t>(number - 1)].name;
            return fail("program " + std::to_string(number) + " '" + printable(name) + "': " + fault);
        }
    }
    return EXIT_LISTED;
}

}  // namespace

int main(int argc, char** argv) {
    return tools::runGuarded(DUMP, argc, argv, runDump);
}
