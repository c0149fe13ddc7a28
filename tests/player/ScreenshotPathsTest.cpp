// The screenshots' paths checked before the run: a folder it can be made in, not the ROM nor the
// input, and no two into one file, however the paths are spelled.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "PlayerInput.h"
#include "ScreenshotPaths.h"
#include "TestFiles.h"

namespace zorv::player {
namespace {

using test::ScratchDir;
using test::writeFile;

TEST(CheckScreenshotPath, TheFolderMustExistAndThePathMustNotBeAFolder) {
    ScratchDir directory;
    writeFile(directory.file("file"), "");
    std::filesystem::create_directory(directory.path / "shots");
    const std::string root = directory.path.string();
    EXPECT_EQ(checkScreenshotPath(directory.file("s.png")), "");
    EXPECT_EQ(checkScreenshotPath(directory.file("shots/s.png")), "");
    EXPECT_EQ(checkScreenshotPath(directory.file("missing/s.png")), "cannot save the screenshot '" + root +
                                                                        "/missing/s.png' (folder '" + root +
                                                                        "/missing': No such file or directory)");
    EXPECT_EQ(checkScreenshotPath(directory.file("file/s.png")),
              "cannot save the screenshot '" + root + "/file/s.png' (folder '" + root + "/file': Not a directory)");
    EXPECT_EQ(checkScreenshotPath(directory.file("shots")),
              "cannot save the screenshot '" + root + "/shots' (Is a directory)");
}

// The same file however it is named: another spelling, a hard link, a symbolic link.
TEST(CheckScreenshotTarget, RefusesTheRomAndTheInputItself) {
    ScratchDir directory;
    writeFile(directory.file("x.gb"), "rom");
    writeFile(directory.file("in.txt"), "input");
    writeFile(directory.file("old.png"), "png");
    ASSERT_EQ(link(directory.file("x.gb").c_str(), directory.file("hard.gb").c_str()), 0);
    ASSERT_EQ(symlink("in.txt", directory.file("soft.txt").c_str()), 0);
    PlayerInput input;
    ASSERT_EQ(openInput(directory.file("in.txt"), input), "");
    const std::string rom = directory.file("x.gb");
    const std::string root = directory.path.string();
    struct Case {
        std::string screenshot;
        std::string error;
    };
    const Case cases[] = {
        {root + "/./x.gb", "cannot save the screenshot '" + root + "/./x.gb' (it is the ROM)"},
        {directory.file("hard.gb"), "cannot save the screenshot '" + directory.file("hard.gb") + "' (it is the ROM)"},
        {directory.file("in.txt"), "cannot save the screenshot '" + directory.file("in.txt") + "' (it is the input)"},
        {directory.file("soft.txt"),
         "cannot save the screenshot '" + directory.file("soft.txt") + "' (it is the input)"},
        {directory.file("old.png"), ""},
        {directory.file("new.png"), ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkScreenshotTarget(c.screenshot, rom, input.identity), c.error) << c.screenshot;
    }
    EXPECT_EQ(checkScreenshotTarget(directory.file("in.txt"), rom, FileIdentity{}), "")
        << "standard input, not the file";

    // A named pipe read as the input: a screenshot into it would come back as input.
    ASSERT_EQ(mkfifo(directory.file("in.pipe").c_str(), 0600), 0);
    ASSERT_EQ(mkfifo(directory.file("other.pipe").c_str(), 0600), 0);
    PlayerInput pipe;
    ASSERT_EQ(openInput(directory.file("in.pipe"), pipe), "");
    EXPECT_EQ(checkScreenshotTarget(directory.file("in.pipe"), rom, pipe.identity),
              "cannot save the screenshot '" + directory.file("in.pipe") + "' (it is the input)");
    EXPECT_EQ(checkScreenshotTarget(directory.file("other.pipe"), rom, pipe.identity), "");
    std::fclose(pipe.live);
}

// Two screenshots at one file, however spelled, one would overwrite the other.
TEST(CheckScreenshotsApart, RefusesTwoScreenshotsIntoOneFile) {
    ScratchDir directory;
    writeFile(directory.file("old.png"), "png");
    ASSERT_EQ(link(directory.file("old.png").c_str(), directory.file("hard.png").c_str()), 0);
    ASSERT_EQ(symlink("old.png", directory.file("soft.png").c_str()), 0);
    const std::string a = directory.file("a.png");
    const std::string root = directory.path.string();
    struct Case {
        std::vector<std::string> paths;
        std::string error;
    };
    const Case cases[] = {
        {{a, directory.file("b.png"), directory.file("old.png")}, ""},
        {{a, directory.file("b.png"), a}, "cannot save two screenshots into one file, '" + a + "'"},
        {{a, root + "/./a.png"}, "cannot save two screenshots into one file, '" + a + "' and '" + root + "/./a.png'"},
        {{directory.file("old.png"), directory.file("hard.png")},
         "cannot save two screenshots into one file, '" + directory.file("old.png") + "' and '" +
             directory.file("hard.png") + "'"},
        {{directory.file("soft.png"), directory.file("old.png")},
         "cannot save two screenshots into one file, '" + directory.file("soft.png") + "' and '" +
             directory.file("old.png") + "'"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(checkScreenshotsApart(c.paths), c.error) << c.paths.back();
    }
}

// Names relative to the working folder of a file not made yet are one file too, whichever folder
// they pass through.
TEST(CheckScreenshotsApart, RelativeNamesOfAFileNotMadeYet) {
    ScratchDir directory;
    std::filesystem::create_directory(directory.path / "sub");
    std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(directory.path);
    std::string dotted = checkScreenshotsApart({"a.png", "./a.png"});
    std::string detour = checkScreenshotsApart({"sub/../a.png", "a.png"});
    std::string apart = checkScreenshotsApart({"a.png", "sub/a.png"});
    std::filesystem::current_path(previous);
    EXPECT_EQ(dotted, "cannot save two screenshots into one file, 'a.png' and './a.png'");
    EXPECT_EQ(detour, "cannot save two screenshots into one file, 'sub/../a.png' and 'a.png'");
    EXPECT_EQ(apart, "");
}

}  // namespace
}  // namespace zorv::player
