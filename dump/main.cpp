// zorvDump: shows what a zorv ROM holds: its cartridge header, its directory of programs and the
// bytecode of one program or of all, one instruction a line. Exit statuses: 0 listed, 1 zorvDump
// itself failed (out of memory), 2 bad arguments or a bad ROM (what was listed up to the fault
// stays on standard output), 4 the listing could not be written.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "DumpOptions.h"
#include "HeaderReport.h"
#include "Listing.h"
#include "PlayerFiles.h"
#include "Printable.h"
#include "RomDatabase.h"

namespace {

using namespace zorv;
using namespace zorv::dump;

constexpr int EXIT_LISTED = 0;
constexpr int EXIT_INTERNAL = 1;
constexpr int EXIT_BAD_USE = 2;
constexpr int EXIT_OUTPUT_FAILED = 4;

// Prints "zorvDump: message" on standard error, after what was listed so far; returns `status`.
int fail(const std::string& message, int status = EXIT_BAD_USE) {
    std::fflush(stdout);
    std::fprintf(stderr, "zorvDump: %s\n", message.c_str());
    return status;
}

int runDump(const std::vector<std::string>& arguments) {
    ParsedDumpOptions parsed = parseDumpOptions(arguments);
    if (!parsed.error.empty()) {
        fail(parsed.error);
        std::fprintf(stderr, "%s\n", DUMP_USAGE);
        return EXIT_BAD_USE;
    }
    const DumpOptions& options = parsed.options;

    std::vector<std::uint8_t> rom;
    std::string error = player::readRomFile(options.romPath, rom);
    if (!error.empty()) {
        return fail(error);
    }
    player::RomDatabase database = player::parseRomDatabase(rom, options.romPath);
    if (!database.error.empty()) {
        return fail(database.error);
    }
    int first = 1;
    int last = static_cast<int>(database.programs.size());
    if (!options.program.empty()) {
        first = last = player::findProgram(database, options.program);
        if (first == 0) {
            return fail(player::noProgramMessage(database, options.program));
        }
    }

    std::fputs((headerReport(rom) + "\n" + programTable(database)).c_str(), stdout);
    for (int number = first; number <= last; ++number) {
        std::fputs("\n", stdout);
        std::string fault = listProgram(rom, database, number, stdout);
        if (!fault.empty()) {
            const std::string& name = database.programs[static_cast<std::size_t>(number - 1)].name;
            return fail("program " + std::to_string(number) + " '" + printable(name) + "': " + fault);
        }
    }
    return EXIT_LISTED;
}

int finishOutput(int status) {
    errno = 0;
    bool failed = std::fflush(stdout) != 0 || std::ferror(stdout);
    if (failed) {
        return fail(std::string("cannot write the listing: ") + std::strerror(errno != 0 ? errno : EIO),
                    EXIT_OUTPUT_FAILED);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return finishOutput(runDump(std::vector<std::string>(argv + 1, argv + argc)));
    } catch (const std::bad_alloc&) {
        return fail("out of memory", EXIT_INTERNAL);
    } catch (const std::exception& exception) {
        return fail(std::string("unexpected failure: ") + exception.what(), EXIT_INTERNAL);
    } catch (...) {
        return fail("unexpected failure", EXIT_INTERNAL);
    }
}
