// A ROM built from test sources and run in the emulator frame by frame, its serial output passed to
// nowhere: what the screen tests drive, reading the tile maps back as they go.
#pragma once

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "Emulator.h"
#include "FrameRunner.h"
#include "RomBuilds.h"
#include "RuntimeState.h"

namespace zorv::emulator {

struct ScreenSession {
    ScratchDir directory;
    player::Emulator emulator;
    std::FILE* sink = std::fopen("/dev/null", "wb");
    std::unique_ptr<player::FrameRunner> runner;

    ScreenSession() = default;
    ScreenSession(const ScreenSession&) = delete;
    ScreenSession& operator=(const ScreenSession&) = delete;
    ~ScreenSession() {
        player::stopEmulator(emulator);
        if (sink != nullptr) std::fclose(sink);
    }
};

// Builds `sources` into a ROM and starts it on `model` with a budget of `maxFrames`; "" or what failed.
inline std::string startSession(ScreenSession& session, const std::vector<NamedSource>& sources, long maxFrames = 2000,
                                player::GameBoyModel model = player::GameBoyModel::DMG) {
    ToolRun build = buildRom(session.directory.path, "test.gb", sources);
    if (build.status != 0) return "zorvBuild failed: " + build.err;
    std::string error =
        player::startEmulator(session.emulator, test::readFile(session.directory.file("test.gb")), "test.gb", model);
    if (!error.empty()) return error;
    session.runner = std::make_unique<player::FrameRunner>(player::FrameRunner{.emulator = session.emulator,
                                                                               .output = session.sink,
                                                                               .maxFrames = maxFrames,
                                                                               .countCycles = false,
                                                                               .frames = 0,
                                                                               .cycles = {},
                                                                               .bytesPassedOn = 0,
                                                                               .snapshot = {}});
    return "";
}

// Runs frames until the runtime is in `state`, or the budget is spent; true when it is.
inline bool runUntil(ScreenSession& session, std::uint8_t state) {
    while (player::runtimeState(session.emulator) != state && !player::outOfFrames(*session.runner)) {
        player::advanceFrame(*session.runner);
    }
    return player::runtimeState(session.emulator) == state;
}

}  // namespace zorv::emulator
