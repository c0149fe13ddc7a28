#include <gtest/gtest.h>

#include <utility>

#include "PlayerOptions.h"

namespace zorv::player {
namespace {

TEST(ParsePlayerOptions, OptionsBeforeOrAfterTheRom) {
    ParsedPlayerOptions parsed = parsePlayerOptions({"--cycles", "--program", "hello.bf", "demo.gb", "--input",
                                                     "in.txt", "--screenshot", "s.png", "--max-frames", "77"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.romPath, "demo.gb");
    EXPECT_EQ(parsed.options.program, "hello.bf");
    EXPECT_EQ(parsed.options.inputPath, "in.txt");
    EXPECT_EQ(parsed.options.screenshotPath, "s.png");
    EXPECT_EQ(parsed.options.maxFrames, 77);
    EXPECT_TRUE(parsed.options.cycles);

    parsed = parsePlayerOptions({"demo.gb"});
    ASSERT_EQ(parsed.error, "");
    EXPECT_EQ(parsed.options.program, "");
    EXPECT_EQ(parsed.options.inputPath, "");
    EXPECT_EQ(parsed.options.maxFrames, DEFAULT_MAX_FRAMES);
    EXPECT_FALSE(parsed.options.cycles);
    EXPECT_EQ(parsed.options.model, GameBoyModel::DMG);
}

// Each --screenshot-at in the order given; a file's name may hold colons of its own.
TEST(ParsePlayerOptions, ScreenshotsAtChosenMoments) {
    ParsedPlayerOptions parsed =
        parsePlayerOptions({"--screenshot-at", "600:late.png", "demo.gb", "--screenshot-at", "input:keys.png",
                            "--screenshot-at", "007:a:b.png", "--max-frames", "600"});
    ASSERT_EQ(parsed.error, "");
    const std::vector<ChosenScreenshot>& chosen = parsed.options.screenshotsAt;
    ASSERT_EQ(chosen.size(), 3u);
    EXPECT_FALSE(chosen[0].atInput);
    EXPECT_EQ(chosen[0].frame, 600);
    EXPECT_EQ(chosen[0].path, "late.png");
    EXPECT_TRUE(chosen[1].atInput);
    EXPECT_EQ(chosen[1].path, "keys.png");
    EXPECT_EQ(chosen[2].frame, 7);
    EXPECT_EQ(chosen[2].path, "a:b.png");
    EXPECT_EQ(parsed.options.screenshotPath, "");
}

TEST(ParsePlayerOptions, Models) {
    const std::pair<const char*, GameBoyModel> models[] = {
        {"dmg", GameBoyModel::DMG}, {"cgb", GameBoyModel::CGB}, {"agb", GameBoyModel::AGB}};
    for (const auto& [name, model] : models) {
        ParsedPlayerOptions parsed = parsePlayerOptions({"--model", name, "demo.gb"});
        ASSERT_EQ(parsed.error, "") << name;
        EXPECT_EQ(parsed.options.model, model) << name;
    }
}

// --help anywhere asks for the usage alone, no ROM needed; as an option's value it is only a name.
TEST(ParsePlayerOptions, Help) {
    struct Case {
        std::vector<std::string> arguments;
        bool help;
        std::string inputPath;
    };
    const Case cases[] = {
        {{"--help"}, true, ""},
        {{"demo.gb", "--cycles", "--help"}, true, ""},
        {{"demo.gb", "--input", "--help"}, false, "--help"},
    };
    for (const Case& c : cases) {
        ParsedPlayerOptions parsed = parsePlayerOptions(c.arguments);
        EXPECT_EQ(parsed.error, "") << c.arguments.back();
        EXPECT_EQ(parsed.options.help, c.help) << c.arguments.back();
        EXPECT_EQ(parsed.options.inputPath, c.inputPath) << c.arguments.back();
    }
    EXPECT_EQ(parsePlayerOptions({"--fast", "--help"}).error, "unknown option '--fast'");
}

TEST(ParsePlayerOptions, Errors) {
    struct Case {
        std::vector<std::string> arguments;
        std::string error;
    };
    const Case cases[] = {
        {{}, "no ROM given"},
        {{"--cycles"}, "no ROM given"},
        {{"a.gb", "--program"}, "--program needs a value"},
        {{"a.gb", "--program", ""}, "--program needs a name or a number"},
        {{"a.gb", "--input"}, "--input needs a value"},
        {{"a.gb", "--input", ""}, "--input needs a file name"},
        {{"a.gb", "--screenshot", ""}, "--screenshot needs a file name"},
        {{"a.gb", "--max-frames", "-5"}, "--max-frames needs a positive whole number, not '-5'"},
        {{"a.gb", "--max-frames", "99999999999999999999"},
         "--max-frames needs a positive whole number, not '99999999999999999999'"},
        {{"a.gb", "-x"}, "more than one ROM given ('a.gb', '-x')"},
        {{"a.gb", "--fast"}, "unknown option '--fast'"},
        {{"a.gb", "--model"}, "--model needs a value"},
        {{"a.gb", "--model", "CGB"}, "--model is dmg, cgb or agb, not 'CGB'"},
        {{"a.gb", "--model", "sgb"}, "--model is dmg, cgb or agb, not 'sgb'"},
        {{"a.gb", "--model", ""}, "--model is dmg, cgb or agb, not ''"},
        {{"a.gb", "--screenshot-at"}, "--screenshot-at needs a value"},
        {{"a.gb", "--screenshot-at", "s.png"}, "--screenshot-at needs FRAME:FILE.png or input:FILE.png, not 's.png'"},
        {{"a.gb", "--screenshot-at", "input:"}, "--screenshot-at needs FRAME:FILE.png or input:FILE.png, not 'input:'"},
        {{"a.gb", "--screenshot-at", "0:s.png"},
         "--screenshot-at needs FRAME:FILE.png or input:FILE.png, not '0:s.png'"},
        {{"a.gb", "--screenshot-at", ":s.png"}, "--screenshot-at needs FRAME:FILE.png or input:FILE.png, not ':s.png'"},
        {{"a.gb", "--screenshot-at", "end:s.png"},
         "--screenshot-at needs FRAME:FILE.png or input:FILE.png, not 'end:s.png'"},
        // Past the budget, whichever comes first on the command line.
        {{"a.gb", "--screenshot-at", "216001:s.png"}, "--screenshot-at 216001 lies past --max-frames 216000"},
        {{"a.gb", "--screenshot-at", "91:s.png", "--max-frames", "90"}, "--screenshot-at 91 lies past --max-frames 90"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(parsePlayerOptions(c.arguments).error, c.error);
    }
}

}  // namespace
}  // namespace zorv::player
