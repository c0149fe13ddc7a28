#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>

#include "PlayerFiles.h"
#include "TestFiles.h"

namespace zorv::player {
namespace {

using test::ScratchDir;
using test::writeFile;
using Bytes = std::vector<std::uint8_t>;

TEST(OpenInput, ReadsAFileToTheEndOrToTheFirstUntypeableByte) {
    ScratchDir directory;
    // CR LF line ends throughout: a CR alone does not end the read.
    std::string text;
    for (int line = 0; line < 20000; ++line) {
        text += "line " + std::to_string(line) + "\r\n";
    }
    writeFile(directory.file("in.txt"), text);
    PlayerInput input;
    ASSERT_EQ(openInput(directory.file("in.txt"), input), "");
    EXPECT_EQ(input.bytes, Bytes(text.begin(), text.end()));
    EXPECT_EQ(input.live, nullptr);
    EXPECT_EQ(input.name, "'" + directory.file("in.txt") + "'");
    struct stat info {};
    ASSERT_EQ(stat(directory.file("in.txt").c_str(), &info), 0);
    EXPECT_TRUE(input.identity.known);
    EXPECT_EQ(input.identity.inode, info.st_ino);

    // An endless stream of untypeable bytes: the read ends with the chunk that brings the first.
    PlayerInput zeros;
    ASSERT_EQ(openInput("/dev/zero", zeros), "");
    ASSERT_FALSE(zeros.bytes.empty());
    // The device never ends, so only the untypeable byte can stop the read this early. The bound
    // of 1048576 bytes leaves the chunk size open, yet stays far below the input limit of
    // 16777216.
    EXPECT_LE(zeros.bytes.size(), 1u << 20);
    EXPECT_EQ(zeros.bytes.front(), 0);
    EXPECT_FALSE(zeros.identity.known) << "a device is no file a screenshot could overwrite";
}

TEST(OpenInput, ReadsAFileOfAtMostTheLimit) {
    ScratchDir directory;
    // Both sides of the limit: exactly MAX_INPUT_SIZE bytes are accepted, one more is refused. The
    // number is written out in the expected message, so a new limit has to be changed there too.
    writeFile(directory.file("in.txt"), std::string(MAX_INPUT_SIZE, 'a'));
    PlayerInput input;
    ASSERT_EQ(openInput(directory.file("in.txt"), input), "");
    EXPECT_EQ(input.bytes.size(), MAX_INPUT_SIZE);

    writeFile(directory.file("in.txt"), std::string(MAX_INPUT_SIZE + 1, 'a'));
    PlayerInput tooLong;
    EXPECT_EQ(openInput(directory.file("in.txt"), tooLong),
              "the input '" + directory.file("in.txt") +
                  "' holds more than 16777216 bytes, more than zorvPlay reads before the run (a pipe is read as the "
                  "program asks)");
}

// A pipe is left to the typist, read as the program asks: nothing is read before the run.
TEST(OpenInput, LeavesAPipeToReadLive) {
    int ends[2];
    ASSERT_EQ(pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], "abc\n", 4), 4);
    PlayerInput input;
    // Gives the pipe's read end a path, so that openInput can be handed it like a file name.
    std::string path = "/proc/self/fd/" + std::to_string(ends[0]);
    ASSERT_EQ(openInput(path, input), "");
    ASSERT_NE(input.live, nullptr);
    EXPECT_TRUE(input.bytes.empty());
    // The write end is still open here, so if openInput had consumed the four bytes this call
    // would wait for more instead of returning end of file.
    EXPECT_EQ(std::getc(input.live), 'a') << "the pipe's bytes are left for the typist";
    // The live stream is the caller's to close.
    std::fclose(input.live);
    close(ends[0]);
    close(ends[1]);
}

TEST(OpenInput, RefusesADirectoryAndAMissingFile) {
    ScratchDir directory;
    PlayerInput input;
    // The endings of these messages are the system's own texts for the errors EISDIR and ENOENT.
    EXPECT_EQ(openInput(directory.path.string(), input),
              "cannot read the input '" + directory.path.string() + "': Is a directory");
    EXPECT_EQ(openInput(directory.file("missing.txt"), input),
              "cannot read the input '" + directory.file("missing.txt") + "': No such file or directory");
}

TEST(CheckScreenshotPath, TheFolderMustExistAndThePathMustNotBeAFolder) {
    ScratchDir directory;
    // A plain file, used below in the place of a folder to get "Not a directory".
    writeFile(directory.file("file"), "");
    std::filesystem::create_directory(directory.path / "shots");
    const std::string root = directory.path.string();
    // The screenshot itself does not exist yet, which is no error: only its folder has to.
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
