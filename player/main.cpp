// zorvPlay: runs a zorv ROM headless, picking the program in the menu and typing its input on the
// on-screen keyboard, and prints what the program writes to the serial port. The exit statuses are
// in Failure.h.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <exception>
#include <new>
#include <string>
#include <vector>

#include "Failure.h"
#include "KeyboardKeys.h"
#include "Play.h"
#include "PlayerFiles.h"
#include "PlayerOptions.h"
#include "RomDatabase.h"
#include "Typing.h"

namespace {

using namespace zorv::player;

// A terminal is typed on as the program asks (see Typist); anything else is read whole first.
bool inputIsLive(const std::string& path) {
    return path.empty() && isatty(STDIN_FILENO);
}

// Checks every path it is given before the emulator starts, then plays.
int runPlayer(const std::vector<std::string>& arguments) {
    ParsedPlayerOptions parsed = parsePlayerOptions(arguments);
    if (!parsed.error.empty()) {
        fail(parsed.error);
        std::fprintf(stderr, "%s\n", PLAYER_USAGE);
        return EXIT_BAD_USE;
    }
    const PlayerOptions& options = parsed.options;

    std::vector<std::uint8_t> rom;
    std::string error = readRomFile(options.romPath, rom);
    if (!error.empty()) {
        return fail(error);
    }
    RomDatabase database = parseRomDatabase(rom, options.romPath);
    if (!database.error.empty()) {
        return fail(database.error);
    }
    int number = findProgram(database, options.program);
    if (number == 0) {
        return fail(noProgramMessage(database, options.program));
    }

    // Input read before the run is checked whole, so that a bad byte never shows halfway.
    bool live = inputIsLive(options.inputPath);
    std::vector<std::uint8_t> input;
    if (!live) {
        error = readInput(options.inputPath, input);
        if (!error.empty()) {
            return fail(error);
        }
        std::size_t bad = firstUntypeable(input);
        if (bad < input.size()) {
            return fail(untypeableMessage(bad, input[bad]));
        }
    }
    if (!options.screenshotPath.empty()) {
        error = checkScreenshotPath(options.screenshotPath);
        if (!error.empty()) {
            return fail(error);
        }
    }
    Typist typist{.input = std::move(input), .live = live ? stdin : nullptr};
    return play(options, std::move(rom), typist, number);
}

// The program's bytes are flushed after every frame and a failure stops the run; this catches
// anything left. (A closed standard output that was never written to is no failure.)
int finishOutput(int status) {
    errno = 0;
    bool failed = std::fflush(stdout) != 0 || std::ferror(stdout);
    if (failed && status != EXIT_OUTPUT_FAILED) {
        return fail(outputFailure(errno != 0 ? errno : EIO), EXIT_OUTPUT_FAILED);
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    try {
        return finishOutput(runPlayer(std::vector<std::string>(argv + 1, argv + argc)));
    } catch (const std::bad_alloc&) {
        return fail("out of memory", EXIT_INTERNAL);
    } catch (const std::exception& exception) {
        return fail(std::string("unexpected failure: ") + exception.what(), EXIT_INTERNAL);
    } catch (...) {
        return fail("unexpected failure", EXIT_INTERNAL);
    }
}
