// Reading the ROM file: what is read, and what is refused before it is read. The tools' command-line
// tests check one refusal each, as wired into the run.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include "RomFile.h"
#include "TestFiles.h"

namespace zorv::tools {
namespace {

using test::ScratchDir;
using test::writeFile;
using Bytes = std::vector<std::uint8_t>;

// A file of `size` zero bytes that takes no disk space.
void makeSparseFile(const std::string& path, off_t size) {
    writeFile(path, "");
    ASSERT_EQ(truncate(path.c_str(), size), 0);
}

TEST(ReadRomFile, ReadsARegularFileWholeUpToTheLargestCartridge) {
    ScratchDir directory;
    writeFile(directory.file("small.gb"), std::string("\x01\x02\x00\x03", 4));
    Bytes bytes;
    ASSERT_EQ(readRomFile(directory.file("small.gb"), bytes), "");
    EXPECT_EQ(bytes, (Bytes{1, 2, 0, 3}));

    makeSparseFile(directory.file("largest.gb"), MAX_ROM_SIZE);
    ASSERT_EQ(readRomFile(directory.file("largest.gb"), bytes), "");
    EXPECT_EQ(bytes.size(), MAX_ROM_SIZE);
}

TEST(ReadRomFile, RefusesWhatIsNotAFileOfAtMost8MiBBeforeReadingIt) {
    ScratchDir directory;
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
    for (const Case& c : cases) {
        Bytes bytes;
        EXPECT_EQ(readRomFile(c.path, bytes), c.error);
        EXPECT_TRUE(bytes.empty()) << c.path;
    }
}

}  // namespace
}  // namespace zorv::tools
