// The console as a person sees it: the screen at the end of examples/numbers.bf (the last 16
// numbers after 84 lines scrolled away, then "[end]" and the hint bar) against a golden screenshot
// made once with zorvPlay --screenshot and checked by eye: the greys of the Game Boy, and the ink
// on cream of the Game Boy Color and of the Advance (whose screen mGBA shows in slightly other
// colours). Pixels are compared, not PNG bytes. On a mismatch the new screenshot stays in the
// build tree for a look (and, if the change is right, to become the new golden file).
#include <gtest/gtest.h>

#include <filesystem>

#include "PngFile.h"
#include "RomBuilds.h"

namespace zorv::emulator {
namespace {

struct ModelScreen {
    std::string model;   // zorvPlay's --model
    std::string golden;  // in tests/emulator/golden
};

class Screenshot : public ::testing::TestWithParam<ModelScreen> {};

TEST_P(Screenshot, ConsoleShowsTheScrolledNumbersAndTheEndLine) {
    const ModelScreen& screen = GetParam();
    ScratchDir directory;
    ASSERT_EQ(
        buildRom(directory.path, "test.gb", {{"numbers.bf", readText(std::string(ZORV_EXAMPLES_DIR) + "/numbers.bf")}})
            .status,
        0);
    ToolRun play = runTool(directory.path, binPath("zorvPlay"),
                           {"test.gb", "--screenshot", "screen.png", "--model", screen.model});
    ASSERT_EQ(play.status, 0) << play.err;

    test::RgbImage actual = test::readPng((directory.path / "screen.png").string());
    test::RgbImage golden = test::readPng(std::string(ZORV_TEST_GOLDEN_DIR) + "/" + screen.golden + ".png");
    ASSERT_EQ(actual.error, "");
    ASSERT_EQ(golden.error, "");
    EXPECT_EQ(actual.width, 160);
    EXPECT_EQ(actual.height, 144);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < std::min(actual.rgb.size(), golden.rgb.size()); ++i) {
        differing += actual.rgb[i] != golden.rgb[i];
    }
    EXPECT_EQ(actual.rgb.size(), golden.rgb.size());
    EXPECT_EQ(differing, 0u);
    if (differing || actual.rgb.size() != golden.rgb.size()) {
        std::string kept = screen.golden + ".actual.png";
        std::filesystem::copy_file(directory.path / "screen.png", kept,
                                   std::filesystem::copy_options::overwrite_existing);
        ADD_FAILURE() << "the screen differs from the golden file; see " << std::filesystem::absolute(kept);
    }
}

INSTANTIATE_TEST_SUITE_P(Models, Screenshot,
                         ::testing::Values(ModelScreen{"dmg", "numbers-end"}, ModelScreen{"cgb", "numbers-end-cgb"},
                                           ModelScreen{"agb", "numbers-end-agb"}),
                         [](const ::testing::TestParamInfo<ModelScreen>& info) { return info.param.model; });

}  // namespace
}  // namespace zorv::emulator
