#include "ScreenComparison.h"

#include "PngFile.h"

namespace zorv::gambatte {

namespace fs = std::filesystem;

namespace {

// Frames a case may take on gambatte before the run counts as stuck: each case needs a few hundred.
constexpr long GAMBATTE_FRAME_BUDGET = 1200;

// Appends to `error` instead of replacing it, so trouble with both screenshots is reported
// together. On failure the screen comes back empty, and describeScreen shows it as "(no screen)".
Screen readScreen(const fs::path& png, const TileSet& tiles, std::string& error) {
    test::RgbImage image = test::readPng(png.string());
    if (!image.error.empty() || image.width != SCREEN_WIDTH || image.height != SCREEN_HEIGHT) {
        error += image.error.empty() ? png.filename().string() + " is not a Game Boy screen\n" : image.error + "\n";
        return {};
    }
    Shades shades = shadesOf(image.rgb);
    return {readCells(shades, tiles), shades};
}

}  // namespace

const Machine GAME_BOY{"dmg", "GB"};
const Machine GAME_BOY_COLOR{"cgb", "GBC"};

GambatteRun playOnGambatte(const fs::path& rom, const Steps& steps, const Machine& machine, const FrameWatch& watch) {
    return gambatte::playOnGambatte(rom.string(), steps, machine.hardwareMode, GAMBATTE_FRAME_BUDGET, watch);
}

test::ToolRun playOnMgba(const fs::path& directory, const std::string& rom, const std::vector<std::string>& arguments,
                         const Machine& machine, const std::string& input) {
    std::vector<std::string> all{rom, "--screenshot", "mgba.png", "--model", machine.model};
    // The caller's arguments follow the fixed ones, and `input` goes to the tool separately.
    all.insert(all.end(), arguments.begin(), arguments.end());
    return test::runTool(directory, test::binPath("zorvPlay"), all, input);
}

BothScreens readBothScreens(const fs::path& directory, const GambatteRun& gambatte) {
    BothScreens screens;
    if (gambatte.tileData.size() != TILE_DATA_SIZE) {
        screens.error = "gambatte left no tiles";
        return screens;
    }
    TileSet tiles = readTileSet(gambatte.tileData.data());
    screens.mgba = readScreen(directory / "mgba.png", tiles, screens.error);
    Shades shades = shadesOf(gambatte.rgb);
    screens.gambatte = {readCells(shades, tiles), shades};
    return screens;
}

testing::AssertionResult sameScreens(const BothScreens& screens) {
    if (!screens.error.empty()) return testing::AssertionFailure() << screens.error;
    std::size_t differingPixels = 0;
    for (std::size_t i = 0; i < screens.mgba.shades.size(); ++i) {
        differingPixels += screens.mgba.shades[i] != screens.gambatte.shades[i];
    }
    bool sameCells = screens.mgba.cells.tiles == screens.gambatte.cells.tiles;
    if (sameCells && differingPixels == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the emulators disagree (" << differingPixels << " pixels differ in shade"
                                       << (sameCells ? "" : ", and cells") << ")\n"
                                       << "mGBA (zorvPlay):\n"
                                       << describeScreen(screens.mgba.cells) << "gambatte:\n"
                                       << describeScreen(screens.gambatte.cells);
}

// Each text may be on a row of its own, and the first one missing ends the check. An empty list
// succeeds.
testing::AssertionResult shows(const Screen& screen, const std::vector<std::string>& texts) {
    for (const std::string& text : texts) {
        if (!showsText(screen.cells, text)) {
            return testing::AssertionFailure() << "no row shows \"" << text << "\":\n" << describeScreen(screen.cells);
        }
    }
    return testing::AssertionSuccess();
}

const Steps END_SCREEN{waitFor("[end]"), frames(4)};

void CompareScreens::build(const std::vector<emulator::NamedSource>& sources) {
    test::ToolRun run = emulator::buildRom(directory.path, "test.gb", sources);
    // ASSERT_EQ leaves the function by a plain return, which is why build returns void; it ends
    // build and not the test that called it.
    ASSERT_EQ(run.status, 0) << run.out;
}

test::ToolRun CompareScreens::playOnMgba(const std::vector<std::string>& arguments, const std::string& input) {
    // The namespace is needed because the member of the same name hides the free function.
    return gambatte::playOnMgba(directory.path, "test.gb", arguments, GetParam(), input);
}

BothScreens CompareScreens::play(const std::vector<std::string>& zorvPlayArguments, const Steps& gambatteSteps,
                                 int zorvPlayStatus, const std::string& input) {
    test::ToolRun mgba = playOnMgba(zorvPlayArguments, input);
    EXPECT_EQ(mgba.status, zorvPlayStatus) << mgba.err;
    return afterMgba(gambatteSteps);
}

BothScreens CompareScreens::afterMgba(const Steps& gambatteSteps) {
    GambatteRun gambatte = playOnGambatte(directory.path / "test.gb", gambatteSteps, GetParam());
    EXPECT_EQ(gambatte.error, "");
    EXPECT_TRUE(gambatte.finished) << "gambatte stopped " << gambatte.stopped;
    return readBothScreens(directory.path, gambatte);
}

}  // namespace zorv::gambatte
