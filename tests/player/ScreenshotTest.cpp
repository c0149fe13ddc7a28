#include <gtest/gtest.h>
#include <sys/stat.h>

#include "Emulator.h"
#include "Screenshot.h"
#include "TestFiles.h"

namespace zorv::player {
namespace {

// A write that fails is reported, and a device written to is not removed like a half-written file.
TEST(WriteScreenshot, AFailedWriteIsReportedAndADeviceStays) {
    std::vector<std::uint32_t> noise(SCREEN_WIDTH * SCREEN_HEIGHT);
    for (std::size_t i = 0; i < noise.size(); ++i) noise[i] = static_cast<std::uint32_t>(i * 2654435761u);
    std::vector<std::uint32_t> blank(SCREEN_WIDTH * SCREEN_HEIGHT, 0xFFFFFFFF);
    // A noisy screen overflows the stream's buffer while libpng writes; a blank one fails at close.
    EXPECT_EQ(writeScreenshot("/dev/full", noise, SCREEN_WIDTH, SCREEN_HEIGHT),
              "cannot write '/dev/full' as PNG (Write Error)");
    EXPECT_EQ(writeScreenshot("/dev/full", blank, SCREEN_WIDTH, SCREEN_HEIGHT),
              "cannot write '/dev/full': No space left on device");
    struct stat info {};
    ASSERT_EQ(stat("/dev/full", &info), 0);
    EXPECT_TRUE(S_ISCHR(info.st_mode));
}

// Paths it cannot write: it says so and goes on; a named pipe that no one reads holds up nothing.
TEST(WriteScreenshot, APathThatCannotBeWritten) {
    test::ScratchDir directory;
    ASSERT_EQ(mkfifo(directory.file("pipe").c_str(), 0600), 0);
    std::vector<std::uint32_t> blank(SCREEN_WIDTH * SCREEN_HEIGHT, 0);
    EXPECT_EQ(writeScreenshot(directory.file("missing/s.png"), blank, SCREEN_WIDTH, SCREEN_HEIGHT),
              "cannot create '" + directory.file("missing/s.png") + "': No such file or directory");
    EXPECT_EQ(writeScreenshot(directory.file("pipe"), blank, SCREEN_WIDTH, SCREEN_HEIGHT),
              "cannot write '" + directory.file("pipe") + "': no one reads the named pipe");
}

}  // namespace
}  // namespace zorv::player
