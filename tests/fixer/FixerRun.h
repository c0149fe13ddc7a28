// The fixer executable run in a scratch directory, and what a loader checks in the image it leaves.
#pragma once

#include <gtest/gtest.h>
#ifdef ZORV_HAVE_MGBA
#include <mgba-util/vfs.h>
#include <mgba/gb/interface.h>
#endif

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "TestFiles.h"
#include "ToolRun.h"

namespace zorv::fixer {

namespace fs = std::filesystem;

using FixerTranscript = test::ToolRun;

class FixerRun : public ::testing::Test {
protected:
    // `inChild` runs in the fixer's process before it starts: limits, another user.
    FixerTranscript runFixer(const std::vector<std::string>& arguments,
                             const std::function<void()>& inChild = nullptr) {
        return test::runTool(directory, test::binPath("RGBFIX.EXE"), arguments, "", test::toolSearchPath(), inChild);
    }

    // The files the directory holds: no temporary may stay behind.
    std::vector<std::string> files() {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(directory)) names.push_back(entry.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }

    std::string slurp(const std::string& name) { return test::readText(directory / name); }

    test::ScratchDir scratch;
    const fs::path& directory = scratch.path;
};

// The header as the boot ROM and mGBA check it, each sum computed here its own way: the bytes
// 0x134..0x14D plus 25 come to zero, and the big-endian word at 0x14E is the sum of all other bytes.
// mGBA's check is left out of a build without libmgba.
inline void expectFixedImage(const std::string& bytes, std::size_t size, std::uint8_t type) {
    ASSERT_EQ(bytes.size(), size);
    auto at = [&](std::size_t address) { return static_cast<std::uint8_t>(bytes[address]); };
    EXPECT_EQ(at(0x147), type);
    EXPECT_EQ(32768u << at(0x148), size);
    unsigned header = 25;
    for (std::size_t a = 0x134; a <= 0x14D; ++a) header += at(a);
    EXPECT_EQ(header % 256, 0u);
    unsigned global = 0;
    for (std::size_t a = 0; a < bytes.size(); ++a) global += at(a);
    global -= at(0x14E) + at(0x14F);
    EXPECT_EQ(global % 65536, at(0x14E) * 256u + at(0x14F));
#ifdef ZORV_HAVE_MGBA
    std::string copy = bytes;
    VFile* file = VFileFromMemory(copy.data(), copy.size());
    EXPECT_TRUE(GBIsROM(file));
    file->close(file);
#endif
}

}  // namespace zorv::fixer
