/*
 * Runs the two emulator tools on one ROM and compares the screenshots they leave. Each run leaves
 * files in the case's directory; readBothScreens turns these into cells and shades, and
 * sameScreens and shows judge the result. Both screenshots are read with the tiles of the gambatte
 * run, so that run has to be over before any reading starts. CompareScreens ties the steps
 * together for one machine, the test's parameter.
 */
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

// The script is written anew for each call, so a case can play several scripts in one directory. A
// run that uses up the frame budget shows in the tool's status and error text, which callers
// check.
test::ToolRun playOnGambatte(const fs::path& directory, const std::string& rom, const std::string& script,
                             const Machine& machine) {
    test::writeFile(directory / "gambatte-script.txt", script);
    return test::runTool(
        directory, test::binPath("zorvGambatte"),
        {rom, "--script", "gambatte-script.txt", "--screenshot", "gambatte.png", "--tiles", "tiles.bin", "--max-frames",
         std::to_string(GAMBATTE_FRAME_BUDGET), "--hardware", machine.hardwareMode});
}

test::ToolRun playOnMgba(const fs::path& directory, const std::string& rom, const std::vector<std::string>& arguments,
                         const Machine& machine, const std::string& input) {
    std::vector<std::string> all{rom, "--screenshot", "mgba.png", "--model", machine.model};
    // The caller's arguments follow the fixed ones, and `input` goes to the tool separately.
    all.insert(all.end(), arguments.begin(), arguments.end());
    return test::runTool(directory, test::binPath("zorvPlay"), all, input);
}

BothScreens readBothScreens(const fs::path& directory) {
    BothScreens screens;
    test::Bytes tileData = test::readFile(directory / "tiles.bin");
    // readTileSet reads all 256 tiles of 16 bytes without a length, so anything but 4096 bytes has
    // to be turned away here.
    if (tileData.size() != TILE_DATA_SIZE) {
        screens.error = "zorvGambatte left no tiles";
        return screens;
    }
    TileSet tiles = readTileSet(tileData.data());
    screens.mgba = readScreen(directory / "mgba.png", tiles, screens.error);
    screens.gambatte = readScreen(directory / "gambatte.png", tiles, screens.error);
    return screens;
}

// Needs screens from readBothScreens: an empty error means both images were 160 x 144, which is
// what lets one index serve both shade lists.
testing::AssertionResult sameScreens(const BothScreens& screens) {
    if (!screens.error.empty()) return testing::AssertionFailure() << screens.error;
    std::size_t differingPixels = 0;
    for (std::size_t i = 0; i < screens.mgba.shades.size(); ++i) {
        differingPixels += screens.mgba.shades[i] != screens.gambatte.shades[i];
    }
    // Cells alone would not do: two different looks that match no tile both read as UNKNOWN_TILE,
    // so the cells can agree where pixels differ. The cell result also tells the reader whether
    // the text is affected or just the drawing.
    bool sameCells = screens.mgba.cells.tiles == screens.gambatte.cells.tiles;
    if (sameCells && differingPixels == 0) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "the emulators disagree (" << differingPixels << " pixels differ in shade"
                                       << (sameCells ? "" : ", and cells") << ")\n"
                                       << "mGBA (zorvPlay):\n"
                                       << describeScreen(screens.mgba.cells) << "gambatte (zorvGambatte):\n"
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

const std::string END_SCREEN = "wait [end]\nframes 4\n";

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

BothScreens CompareScreens::play(const std::vector<std::string>& zorvPlayArguments, const std::string& gambatteScript,
                                 int zorvPlayStatus, const std::string& input) {
    test::ToolRun mgba = playOnMgba(zorvPlayArguments, input);
    // An unexpected status marks the test as failed but does not stop it, so gambatte still runs
    // and both screens can be looked at.
    EXPECT_EQ(mgba.status, zorvPlayStatus) << mgba.err;
    return afterMgba(gambatteScript);
}

// For cases that call playOnMgba themselves, for instance to check its output first; mgba.png must
// be in the directory by now.
BothScreens CompareScreens::afterMgba(const std::string& gambatteScript) {
    test::ToolRun gambatte = playOnGambatte(directory.path, "test.gb", gambatteScript, GetParam());
    EXPECT_EQ(gambatte.status, 0) << gambatte.err;
    return readBothScreens(directory.path);
}

}  // namespace zorv::gambatte
