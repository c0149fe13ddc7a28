// One ROM played on both emulators, zorvPlay (mGBA) and gambatte (GambattePlay), and their final
// screens held side by side. Both screens are read with the tiles gambatte's VRAM held at the end,
// so a cell that one emulator draws differently shows up as a different or unknown tile.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "GambattePlay.h"
#include "RomBuilds.h"
#include "ScreenCells.h"
#include "TestFiles.h"
#include "ToolRun.h"

namespace zorv::gambatte {

// The same machine on both emulators: zorvPlay's --model and gambatte's gambatte_gb_hwmode.
struct Machine {
    std::string model;
    std::string hardwareMode;
};
inline void PrintTo(const Machine& machine, std::ostream* out) {
    *out << machine.model;
}
extern const Machine GAME_BOY;        // dmg, GB
extern const Machine GAME_BOY_COLOR;  // cgb, GBC: the runtime at double speed, in colour

// gambatte on `rom` with `steps`, on `machine`, within the frames a case may take; `watch`, when
// given, sees every frame.
GambatteRun playOnGambatte(const std::filesystem::path& rom, const Steps& steps, const Machine& machine,
                           const FrameWatch& watch = {});

// zorvPlay on `rom` with `arguments` after it and `input` on standard input; leaves mgba.png.
test::ToolRun playOnMgba(const std::filesystem::path& directory, const std::string& rom,
                         const std::vector<std::string>& arguments, const Machine& machine,
                         const std::string& input = "");

struct Screen {
    ScreenCells cells;
    Shades shades;
};

struct BothScreens {
    Screen mgba;
    Screen gambatte;
    std::string error;  // a screenshot or the tiles could not be read
};

// Reads mgba.png in `directory` and gambatte's last frame with the tiles gambatte left.
BothScreens readBothScreens(const std::filesystem::path& directory, const GambatteRun& gambatte);

// Success when both screens show the same tiles and the same shades pixel for pixel; otherwise the
// message shows both.
testing::AssertionResult sameScreens(const BothScreens& screens);

// Success when some row of `screen` shows every one of `texts`' lines (an emulator-free check that
// the screens compared are the ones the case means).
testing::AssertionResult shows(const Screen& screen, const std::vector<std::string>& texts);

// The gambatte steps' end that matches zorvPlay's screenshot: four frames after the program's end.
extern const Steps END_SCREEN;

// A scratch directory holding test.gb, built from the case's sources, and both emulators' runs, on
// the machine of the parameter (ON_BOTH_MACHINES instantiates a file's cases on both).
class CompareScreens : public testing::TestWithParam<Machine> {
protected:
    test::ScratchDir directory;

    // zorvPlay on test.gb, on the case's machine.
    test::ToolRun playOnMgba(const std::vector<std::string>& arguments, const std::string& input = "");

    void build(const std::vector<emulator::NamedSource>& sources);

    // Both screens, zorvPlay run with `zorvPlayArguments` (and `input`) first; its exit status must
    // be `zorvPlayStatus`, and gambatte must get through every step.
    BothScreens play(const std::vector<std::string>& zorvPlayArguments, const Steps& gambatteSteps,
                     int zorvPlayStatus = 0, const std::string& input = "");

    // Both screens, zorvPlay having been run already.
    BothScreens afterMgba(const Steps& gambatteSteps);
};

}  // namespace zorv::gambatte

#define ON_BOTH_MACHINES(suite)                                                                           \
    INSTANTIATE_TEST_SUITE_P(                                                                             \
        Machines, suite, ::testing::Values(::zorv::gambatte::GAME_BOY, ::zorv::gambatte::GAME_BOY_COLOR), \
        [](const ::testing::TestParamInfo<::zorv::gambatte::Machine>& info) { return info.param.model; })
