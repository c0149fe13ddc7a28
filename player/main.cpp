// zorvPlay: runs a zorv ROM headless, picking the program in the menu and typing its input on the
// on-screen keyboard, and prints what the program writes to the serial port. The exit statuses are
// in Failure.h.
#include <cstdio>
#include <string>
#include <vector>

#include "Failure.h"
#include "KeyboardKeys.h"
#include "Play.h"
#include "PlayerInput.h"
#include "PlayerOptions.h"
#include "RomDatabase.h"
#include "RomFile.h"
#include "ScreenshotPaths.h"
#include "Typing.h"

namespace {

using namespace zorv;
using namespace zorv::player;
using tools::readRom;
using tools::RomDatabase;

// Every screenshot's path: a folder it can be made in, not the ROM nor the input, and no two
// into one file.
std::string checkScreenshots(const PlayerOptions& options, const FileIdentity& input) {
    std::vector<std::string> paths;
    if (!options.screenshotPath.empty()) {
        paths.push_back(options.screenshotPath);
    }
    for (const ChosenScreenshot& screenshot : options.screenshotsAt) {
        paths.push_back(screenshot.path);
    }
    for (const std::string& path : paths) {
        std::string error = checkScreenshotPath(path);
        if (error.empty()) {
            error = checkScreenshotTarget(path, options.romPath, input);
        }
        if (!error.empty()) {
            return error;
        }
    }
    return checkScreenshotsApart(paths);
}

// Checks every path it is given before the emulator starts, then plays.
int runPlayer(const std::vector<std::string>& arguments) {
    ParsedPlayerOptions parsed = parsePlayerOptions(arguments);
    if (!parsed.error.empty()) {
        return fail(parsed.error + "\n" + PLAYER_USAGE);
    }
    const PlayerOptions& options = parsed.options;
    if (options.help) {
        std::printf("%s\n%s", PLAYER_USAGE, PLAYER_HELP);
        return EXIT_ENDED;
    }

    std::vector<std::uint8_t> rom;
    RomDatabase database;
    std::string error = readRom(options.romPath, rom, database);
    if (!error.empty()) {
        return fail(error);
    }
    int number = findProgram(database, options.program);
    if (number == 0) {
        return fail(noProgramMessage(database, options.program));
    }

    // Input read before the run is checked whole, so that a bad byte never shows halfway; a live one
    // line by line as it is typed.
    PlayerInput input;
    error = openInput(options.inputPath, input);
    if (!error.empty()) {
        return fail(error);
    }
    std::size_t bad = firstUntypeable(input.bytes);
    if (bad < input.bytes.size()) {
        return fail(untypeableMessage(bad, input.bytes[bad]));
    }
    joinLineEnds(input.bytes);
    error = checkScreenshots(options, input.identity);
    if (!error.empty()) {
        return fail(error);
    }
    Typist typist{.input = std::move(input.bytes), .live = input.live, .liveName = input.name};
    return play(options, std::move(rom), typist, number);
}

}  // namespace

// The program's bytes are flushed after every frame and a failure stops the run; the guard's check
// of standard output at the end catches anything left.
int main(int argc, char** argv) {
    return runGuarded(PLAYER, argc, argv, runPlayer);
}
