#include <gtest/gtest.h>

#include <filesystem>

#include "ImageFile.h"
#include "TestFiles.h"

namespace zorv::fixer {
namespace {

// Enough to tell the file is too big, and no more: a file of any length is read in bounded time
// and memory.
TEST(OpenImage, ReadsAtMostOneByteMoreThanTheLargestRom) {
    test::ScratchDir scratch;
    const std::string path = scratch.file("huge.gb");
    test::writeFile(path, "");
    std::filesystem::resize_file(path, 8 * MAX_ROM_SIZE);
    ImageFile file;
    Image image;
    ASSERT_EQ(openImage(path, file, image), "");
    EXPECT_EQ(image.size(), MAX_ROM_SIZE + 1);
    EXPECT_GE(file.descriptor, 0);
    closeImage(file);
    EXPECT_EQ(file.descriptor, -1);
}

}  // namespace
}  // namespace zorv::fixer
