/*
 * Checks the player's file helpers against real files, folders and a named pipe in a scratch
 * directory, along with the /dev/zero device. The expected messages are compared whole, including
 * the system's own error text, so a change of wording in the helpers has to be made here too.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PlayerFiles.h"
#include "TestFiles.h"

namespace zorv::player {
namespace {

using test::ScratchDir;
using test::writeFile;
using Bytes = std::vector<std::uint8_t>;

// A file of `size` zero bytes that takes no disk space.
void makeSparseFile(const std::string& path, off_t size) {
    // truncate does not create a file, so an empty one is written first; growing it leaves a hole
    // that reads as zeros.
    writeFile(path, "");
    ASSERT_EQ(truncate(path.c_str(), size), 0);
}

TEST(ReadRomFile, ReadsARegularFileWholeUpToTheLargestCartridge) {
    ScratchDir directory;
    // The length is passed because the text holds a zero byte, where a plain C string would end
    // after two bytes.
    writeFile(directory.file("small.gb"), std::string("\x01\x02\x00\x03", 4));
    Bytes bytes;
    ASSERT_EQ(readRomFile(directory.file("small.gb"), bytes), "");
    EXPECT_EQ(bytes, (Bytes{1, 2, 0, 3}));

    // The vector still holds the four bytes of the small file. A read that appended would give
    // 8388612 bytes instead of 8388608, so the size check also shows that the old content is
    // replaced.
    makeSparseFile(directory.file("largest.gb"), MAX_ROM_SIZE);
    ASSERT_EQ(readRomFile(directory.file("largest.gb"), bytes), "");
    EXPECT_EQ(bytes.size(), MAX_ROM_SIZE);
}

TEST(ReadRomFile, RefusesWhatIsNotAFileOfAtMost8MiBBeforeReadingIt) {
    ScratchDir directory;
    // One byte over the limit, which makes the 8388609 of the expected message; with the largest
    // accepted file above, this pins the limit from both sides.
    makeSparseFile(directory.file("big.gb"), MAX_ROM_SIZE + 1);
    ASSERT_EQ(mkfifo(directory.file("pipe.gb").c_str(), 0600), 0);
    struct Case {
        std::string path;
        std::string error;
    };
    const Case cases[] = {
        {directory.file("big.gb"),
         "'" + directory.file("big.gb") + "' is not a ROM file (8388609 bytes; a Game Boy ROM has at most 8388608)"},
        {directory.path.string(), "'" + directory.path.string() + "' is not a ROM file (it is a directory)"},
        {"/dev/zero", "'/dev/zero' is not a ROM file (it is not a regular file)"},
        // Opening a named pipe must not wait for a writer that never comes.
        {directory.file("pipe.gb"), "'" + directory.file("pipe.gb") + "' is not a ROM file (it is not a regular file)"},
        {directory.file("missing.gb"), "cannot open '" + directory.file("missing.gb") + "': No such file or directory"},
    };
    // A fresh vector for each case, so bytes found in it could only come from the refused file.
    for (const Case& c : cases) {
        Bytes bytes;
        EXPECT_EQ(readRomFile(c.path, bytes), c.error);
        EXPECT_TRUE(bytes.empty()) << c.path;
    }
}

TEST(ReadInput, ReadsToTheEndOrToTheFirstUntypeableByte) {
    ScratchDir directory;
    // 100004 bytes in all. Comparing the whole content shows that a read done in pieces neither
    // loses nor repeats any.
    std::string text = std::string(100000, 'a') + "\nend";
    writeFile(directory.file("in.txt"), text);
    Bytes bytes;
    ASSERT_EQ(readInput(directory.file("in.txt"), bytes), "");
    EXPECT_EQ(bytes, Bytes(text.begin(), text.end()));

    // An endless stream of untypeable bytes: the read ends with the chunk that brings the first.
    bytes.clear();
    // An untypeable byte is no read error: it is returned among the bytes, so that the caller can
    // find it with firstUntypeable and report its position.
    ASSERT_EQ(readInput("/dev/zero", bytes), "");
    ASSERT_FALSE(bytes.empty());
    // The bound of 1 MiB leaves the chunk size free to change while still catching a read that
    // runs on.
    EXPECT_LE(bytes.size(), 1u << 20);
    EXPECT_EQ(bytes.front(), 0);
}

TEST(ReadInput, RefusesADirectoryAndAMissingFile) {
    ScratchDir directory;
    Bytes bytes;
    EXPECT_EQ(readInput(directory.path.string(), bytes),
              "cannot read the input '" + directory.path.string() + "': Is a directory");
    EXPECT_EQ(readInput(directory.file("missing.txt"), bytes),
              "cannot read the input '" + directory.file("missing.txt") + "': No such file or directory");
}

TEST(CheckScreenshotPath, TheFolderMustExistAndThePathMustNotBeAFolder) {
    ScratchDir directory;
    // This regular file stands where a folder is needed below; since it exists, the expected
    // reason is "Not a directory" rather than "No such file or directory".
    writeFile(directory.file("file"), "");
    std::filesystem::create_directory(directory.path / "shots");
    const std::string root = directory.path.string();
    // The picture itself does not exist yet, and need not: the folder that will hold it is enough.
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

}  // namespace
}  // namespace zorv::player
