// zorv_play_frames ROM INPUT: plays the ROM's first program as zorvPlay does, typing INPUT (a file),
// its output thrown away, and prints one line: the frames run in all, the frames run while the
// keyboard was shown, the bytes typed, the times the typist found the runtime had not acted as
// planned (see Typist::recoveries), and the wall-clock seconds of the run (from the emulator's
// start to the program's end; the process's own start-up, mostly libmgba's dynamic linking, is
// left out: the bench times zorvPlay whole beside it).
#include <chrono>
#include <cstdio>

#include "Emulator.h"
#include "FrameRunner.h"
#include "KeyboardKeys.h"
#include "MenuSelect.h"
#include "Play.h"
#include "PlayerInput.h"
#include "RomFile.h"
#include "RuntimeState.h"

using namespace zorv::player;
using zorv::tools::readRomFile;

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: zorv_play_frames ROM INPUT\n");
        return 2;
    }
    std::vector<std::uint8_t> rom;
    PlayerInput input;
    std::string error = readRomFile(argv[1], rom);
    if (error.empty()) {
        error = openInput(argv[2], input);
    }
    if (error.empty() && (input.live != nullptr || firstUntypeable(input.bytes) < input.bytes.size())) {
        error = "the input is no file that can be typed";
    }
    auto start = std::chrono::steady_clock::now();
    Emulator emulator;
    if (error.empty()) {
        error = startEmulator(emulator, std::move(rom), argv[1]);
    }
    if (!error.empty()) {
        std::fprintf(stderr, "zorv_play_frames: %s\n", error.c_str());
        return 2;
    }
    std::FILE* sink = std::fopen("/dev/null", "wb");
    FrameRunner runner{.emulator = emulator, .output = sink, .maxFrames = DEFAULT_MAX_FRAMES};
    joinLineEnds(input.bytes);
    Typist typist{.input = std::move(input.bytes)};
    startProgram(runner, 1);
    playToEnd(runner, typist);
    double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    bool ended = runtimeState(emulator) == STATE_ENDED;
    stopEmulator(emulator);
    std::fclose(sink);
    if (!ended) {
        std::fprintf(stderr, "zorv_play_frames: the program did not end (%s)\n", typist.problem.c_str());
        return 1;
    }
    std::printf("%ld %ld %zu %ld %.4f\n", runner.frames, typist.frames, typist.input.size(), typist.recoveries,
                seconds);
    return 0;
}
