// zorvPlay: runs a zorv ROM headless, picking the program in the menu and typing its input on the
// on-screen keyboard, and prints what the program writes to the serial port.
//   status 0: the program ended; 2: bad arguments, input or ROM; 3: it did not end in time.
#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <iostream>
#include <iterator>
#include <string>
#include <vector>

#include "Emulator.h"
#include "FrameRunner.h"
#include "Joypad.h"
#include "KeyboardKeys.h"
#include "PlayerArguments.h"
#include "RomDatabase.h"
#include "RuntimeState.h"
#include "Screenshot.h"
#include "keyboard_layout.h"

namespace {

using namespace zorv::player;

constexpr int EXIT_ENDED = 0;
constexpr int EXIT_BAD_USE = 2;
constexpr int EXIT_TIMEOUT = 3;

// Frames run after the end before a screenshot, so that the runtime's last drawing shows.
constexpr int SETTLE_FRAMES = 4;

int fail(const std::string& message) {
    std::fprintf(stderr, "zorvPlay: %s\n", message.c_str());
    return EXIT_BAD_USE;
}

// A terminal is typed on as the program asks (see Typist); anything else is read whole first.
bool inputIsLive(const std::string& path) { return path.empty() && isatty(STDIN_FILENO); }

bool readInput(const std::string& path, std::vector<std::uint8_t>& input) {
    if (inputIsLive(path)) {
        return true;
    }
    if (path.empty()) {
        std::cin >> std::noskipws;
        input.assign(std::istreambuf_iterator<char>(std::cin), {});
        return !std::cin.bad();
    }
    std::ifstream in(path, std::ios::binary);
    input.assign(std::istreambuf_iterator<char>(in), {});
    return in.good() || in.eof();
}

std::string programList(const RomDatabase& database) {
    std::string list;
    for (std::size_t k = 0; k < database.programs.size(); ++k) {
        list += (k ? ", " : "") + std::to_string(k + 1) + " '" + database.programs[k].name + "'";
    }
    return list;
}

std::string untypeable(const std::vector<std::uint8_t>& input, std::size_t index) {
    return "input byte " + std::to_string(index + 1) + " (value " + std::to_string(input[index]) +
           ") cannot be typed on the keyboard (only 32..126 and newline, at most " +
           std::to_string(zorv::keyboard::LINE_ROOM) + " bytes a line)";
}

// Runs the started program to its end, typing the input whenever it asks.
void playToEnd(FrameRunner& runner, Typist& typist) {
    for (std::uint8_t state = runtimeState(runner.emulator);
         state != STATE_ENDED && !outOfFrames(runner) && typist.badByte == 0; state = runtimeState(runner.emulator)) {
        if (state == STATE_WAITING_FOR_INPUT) {
            pressTowardNextKey(runner, typist);
        } else {
            advanceFrame(runner);
        }
    }
}

int play(const PlayerOptions& options, Typist& typist, int number) {
    Emulator emulator;
    std::string error = startEmulator(emulator, options.romPath);
    if (!error.empty()) {
        return fail(error);
    }
    FrameRunner runner{emulator, stdout, options.maxFrames, options.cycles, 0, {}, 0, {}};
    startProgram(runner, number);
    int status = EXIT_ENDED;
    int started = readWord(emulator, H_PROGRAM_NUMBER_HIGH, H_PROGRAM_NUMBER);
    if (!outOfFrames(runner) && started != number) {
        status = fail("the runtime started program " + std::to_string(started) + " instead of " +
                      std::to_string(number));
    } else {
        playToEnd(runner, typist);
        if (typist.badByte != 0) {
            status = fail(untypeable(typist.input, typist.badByte - 1));
        } else if (runtimeState(emulator) != STATE_ENDED) {
            std::fprintf(stderr, "zorvPlay: the program did not end within %ld frames\n", options.maxFrames);
            status = EXIT_TIMEOUT;
        } else if (options.cycles) {
            std::fprintf(stderr, "cycles: %lld\n", static_cast<long long>(cycleCount(runner)));
        }
    }
    if (!options.screenshotPath.empty()) {
        for (int i = 0; status == EXIT_ENDED && i < SETTLE_FRAMES; ++i) {
            runFrame(emulator);
        }
        error = writeScreenshot(options.screenshotPath, emulator.screen, SCREEN_WIDTH, SCREEN_HEIGHT);
        if (!error.empty()) {
            status = fail(error);
        }
    }
    stopEmulator(emulator);
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    ParsedPlayerOptions parsed = parsePlayerOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        fail(parsed.error);
        std::fprintf(stderr, "%s\n", PLAYER_USAGE);
        return EXIT_BAD_USE;
    }
    const PlayerOptions& options = parsed.options;

    // Input read before the run is checked whole, so that a bad byte never shows halfway.
    std::vector<std::uint8_t> input;
    if (!readInput(options.inputPath, input)) {
        return fail("cannot read the input " + (options.inputPath.empty() ? "from standard input" : "'" + options.inputPath + "'"));
    }
    std::size_t bad = firstUntypeable(input);
    if (bad < input.size()) {
        return fail(untypeable(input, bad));
    }

    RomDatabase database = readRomDatabase(options.romPath);
    if (!database.error.empty()) {
        return fail(database.error);
    }
    int number = findProgram(database, options.program);
    if (number == 0) {
        return fail("the ROM has no program '" + options.program + "' (it holds " + programList(database) + ")");
    }
    Typist typist{std::move(input), 0, inputIsLive(options.inputPath) ? stdin : nullptr, 0};
    return play(options, typist, number);
}
