// One ROM played on both emulators, zorvPlay (mGBA) and zorvGambatte (gambatte), and their final
// screens held side by side. Both screens are read with the tiles gambatte's VRAM held at the end,
// so a cell that one emulator draws differently shows up as a different or unknown tile.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "RomBuilds.h"
#include "ScreenCells.h"
#include "TestFiles.h"
#include "ToolRun.h"

namespace zorv::gambatte {

// zorvGambatte on `rom` in `directory` with the button `script`; leaves gambatte.png and tiles.bin.
test::ToolRun playOnGambatte(const std::filesystem::path& directory, const std::string& rom,
                             const std::string& script);

// zorvPlay on `rom` with `arguments` after it and `input` on standard input; leaves mgba.png.
test::ToolRun playOnMgba(const std::filesystem::path& directory, const std::string& rom,
                         const std::vector<std::string>& arguments, const std::string& input = "");

struct Screen {
    ScreenCells cells;
    Shades shades;
};

struct BothScreens {
    Screen mgba;
    Screen gambatte;
    std::string error;  // a screenshot or the tiles could not be read
};

// Reads mgba.png and gambatte.png in `directory` with the tiles of tiles.bin.
BothScreens readBothScreens(const std::filesystem::path& directory);

// Success when both screens show the same tiles and the same shades pixel for pixel; otherwise the
// message shows both.
testing::AssertionResult sameScreens(const BothScreens& screens);

// Success when some row of `screen` shows every one of `texts`' lines (an emulator-free check that
// the screens compared are the ones the case means).
testing::AssertionResult shows(const Screen& screen, const std::vector<std::string>& texts);

// The gambatte script's end that matches zorvPlay's screenshot: four frames after the program's end.
extern const std::string END_SCREEN;

// A scratch directory holding test.gb, built from the case's sources, and both emulators' runs.
class CompareScreens : public testing::Test {
protected:
    test::ScratchDir directory;

    void build(const std::vector<emulator::NamedSource>& sources);

    // Both screens, zorvPlay run with `zorvPlayArguments` (and `input`) first; its exit status must
    // be `zorvPlayStatus`, and zorvGambatte's 0.
    BothScreens play(const std::vector<std::string>& zorvPlayArguments, const std::string& gambatteScript,
                     int zorvPlayStatus = 0, const std::string& input = "");

    // Both screens, zorvPlay having been run already.
    BothScreens afterMgba(const std::string& gambatteScript);
};

}  // namespace zorv::gambatte
