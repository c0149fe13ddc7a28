// zorvPlay: runs a zorv ROM headless, picking the program in the menu and typing its input on the
// on-screen keyboard, and prints what the program writes to the serial port.
//   status 0: the program ended; 2: bad arguments, input or ROM; 3: it did not end in time.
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

bool readInput(const std::string& path, std::vector<std::uint8_t>& input) {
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

// Runs the started program to its end, typing the input whenever it asks.
void playToEnd(FrameRunner& runner, const std::vector<std::uint8_t>& input) {
    Typist typist{input};
    for (std::uint8_t state = runtimeState(runner.emulator); state != STATE_ENDED && !outOfFrames(runner);
         state = runtimeState(runner.emulator)) {
        if (state == STATE_WAITING_FOR_INPUT) {
            pressTowardNextKey(runner, typist);
        } else {
            advanceFrame(runner);
        }
    }
}

int play(const PlayerOptions& options, const std::vector<std::uint8_t>& input, int number) {
    Emulator emulator;
    std::string error = startEmulator(emulator, options.romPath);
    if (!error.empty()) {
        return fail(error);
    }
    FrameRunner runner{emulator, stdout, options.maxFrames, options.cycles, 0, {}, 0, {}};
    startProgram(runner, number);
    int status = EXIT_ENDED;
    if (!outOfFrames(runner) && readByte(emulator, H_PROGRAM_NUMBER) != number) {
        status = fail("the runtime started program " + std::to_string(readByte(emulator, H_PROGRAM_NUMBER)) +
                      " instead of " + std::to_string(number));
    } else {
        playToEnd(runner, input);
        if (runtimeState(emulator) != STATE_ENDED) {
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

    // All of the input is checked before the run, so that a bad byte never shows halfway.
    std::vector<std::uint8_t> input;
    if (!readInput(options.inputPath, input)) {
        return fail("cannot read the input " + (options.inputPath.empty() ? "from standard input" : "'" + options.inputPath + "'"));
    }
    std::size_t bad = firstUntypeable(input);
    if (bad < input.size()) {
        return fail("input byte " + std::to_string(bad + 1) + " (value " + std::to_string(input[bad]) +
                    ") cannot be typed on the keyboard (only 32..126 and newline)");
    }

    RomDatabase database = readRomDatabase(options.romPath);
    if (!database.error.empty()) {
        return fail(database.error);
    }
    int number = findProgram(database, options.program);
    if (number == 0) {
        return fail("the ROM has no program '" + options.program + "' (it holds " + programList(database) + ")");
    }
    return play(options, input, number);
}
