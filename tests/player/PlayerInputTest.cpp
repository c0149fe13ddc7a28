// The input opened before the run: a file read whole, to the limit or its first byte that cannot be
// typed; a pipe left to read live; what cannot be read refused.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "PlayerInput.h"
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
    EXPECT_EQ(input.identity.index, info.st_ino);

    // An endless stream of untypeable bytes: the read ends with the chunk that brings the first.
    PlayerInput zeros;
    ASSERT_EQ(openInput("/dev/zero", zeros), "");
    ASSERT_FALSE(zeros.bytes.empty());
    EXPECT_LE(zeros.bytes.size(), 1u << 20);
    EXPECT_EQ(zeros.bytes.front(), 0);
    EXPECT_FALSE(zeros.identity.known) << "a device is no file a screenshot could overwrite";
}

TEST(OpenInput, ReadsAFileOfAtMostTheLimit) {
    ScratchDir directory;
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
    std::string path = "/proc/self/fd/" + std::to_string(ends[0]);
    ASSERT_EQ(openInput(path, input), "");
    ASSERT_NE(input.live, nullptr);
    EXPECT_TRUE(input.bytes.empty());
    EXPECT_EQ(std::getc(input.live), 'a') << "the pipe's bytes are left for the typist";
    std::fclose(input.live);
    close(ends[0]);
    close(ends[1]);
}

TEST(OpenInput, RefusesADirectoryAndAMissingFile) {
    ScratchDir directory;
    PlayerInput input;
    EXPECT_EQ(openInput(directory.path.string(), input),
              "cannot read the input '" + directory.path.string() + "': Is a directory");
    EXPECT_EQ(openInput(directory.file("missing.txt"), input),
              "cannot read the input '" + directory.file("missing.txt") + "': No such file or directory");
}

}  // namespace
}  // namespace zorv::player
