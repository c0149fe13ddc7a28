#ifndef _WIN32
#include <sys/resource.h>
#include <sys/stat.h>

#include <thread>

#include "ChangingStream.h"
#include "ChildProcess.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string_view>

#include "BufferFixture.h"
#include "TestFiles.h"
#include "source/ByteBuffer.h"
#include "source/SourceCheck.h"

namespace zorv {
namespace {

using test::ScratchDir;
using test::textOf;
using test::writeFile;

#if defined(__SANITIZE_ADDRESS__)
// GCC announces the sanitizer with this macro, Clang through __has_feature. That query sits in an
// #if of its own because a preprocessor without __has_feature could not parse the call.
constexpr bool ADDRESS_SANITIZER = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool ADDRESS_SANITIZER = true;
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif
#else
constexpr bool ADDRESS_SANITIZER = false;
#endif

// 300,001 bytes of every value, commands among them at no regular place: the load reads in blocks
// and words, and this crosses their boundaries with the kept bytes anywhere.
std::string spreadBytes() {
    std::string bytes(300001, '\0');
    // The fixed seed makes each call return the same bytes, which the ManyBlocks cases rely on
    // when they build the file and the expected text by separate calls.
    std::uint32_t state = 12345;
    for (char& b : bytes) {
        state = state * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat quickly: the
        // lowest byte has a period of at most 256. The first step gives state 3554416254, so the
        // first byte is 0xD3.
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}

std::string commandsIn(const std::string& bytes) {
    std::string kept;
    // The command set is spelled out here rather than taken from isCommandChar, so the expected
    // text does not depend on the filter under test. A NUL byte is dropped, as the view ends
    // before the literal's terminator.
    std::copy_if(bytes.begin(), bytes.end(), std::back_inserter(kept),
                 [](char c) { return std::string_view("><+-.,[]").find(c) != std::string_view::npos; });
    return kept;
}

TEST(ByteBuffer, NewBufferHoldsNoBlock) {
    ByteBuffer buffer;
    EXPECT_EQ(getData(buffer), nullptr);
    EXPECT_EQ(getLength(buffer), 0u);
}

// One file and what a load of it must leave; `filtered` chooses between loadFiltered and loadFile.
// The name becomes the test's suffix, so it must be unique and hold only characters googletest
// accepts there.
struct LoadCase {
    const char* name;
    std::string file;
    bool filtered;
    std::string expected;
};

class Loads : public testing::TestWithParam<LoadCase> {};

TEST_P(Loads, KeepTheRightBytesFollowedByOneNul) {
    const LoadCase& c = GetParam();
    ScratchDir dir;
    writeFile(dir.file("in"), c.file);
    ByteBuffer buffer;
    int result = c.filtered ? loadFiltered(buffer, dir.file("in").c_str(), isCommandChar)
                            : loadFile(buffer, dir.file("in").c_str());
    ASSERT_EQ(result, LOAD_OK);
    // Even an empty file yields a block, holding just the terminator, unlike a new buffer, whose
    // data is null.
    ASSERT_NE(getData(buffer), nullptr);
    EXPECT_EQ(textOf(buffer), c.expected);
    // The terminator lies one past the counted bytes: for "+-" the length is 2 and index 2 holds
    // 0.
    EXPECT_EQ(getData(buffer)[getLength(buffer)], 0);
}

// Strings with embedded NULs are given their length of 4, since construction from a plain literal
// would stop at the first NUL and leave an empty file.
INSTANTIATE_TEST_SUITE_P(
    Files, Loads,
    testing::Values(LoadCase{"EmptyWhole", "", false, ""}, LoadCase{"EmptyFiltered", "", true, ""},
                    LoadCase{"ProseFiltered", "Just words\nand spaces\r\n", true, ""},
                    LoadCase{"NulAndFfKept", std::string("\x00\xFF\x00z", 4), false, std::string("\x00\xFF\x00z", 4)},
                    LoadCase{"CrLfCounted", "+\r\n-\r\n", false, "+\r\n-\r\n"},
                    LoadCase{"CrLfDropped", "+\r\n-\r\n", true, "+-"},
                    LoadCase{"OnlyCommandsKept", "a+b[c-]d.e,f<g>h z?\xAB", true, "+[-].,<>"},
                    LoadCase{"ManyBlocksWhole", spreadBytes(), false, spreadBytes()},
                    LoadCase{"ManyBlocksFiltered", spreadBytes(), true, commandsIn(spreadBytes())}),
    [](const auto& info) { return info.param.name; });

TEST(ByteBuffer, MissingFileFailsAndKeepsTheOldBlock) {
    ScratchDir dir;
    writeFile(dir.file("old"), "+-+");
    ByteBuffer buffer;
    ASSERT_EQ(loadFile(buffer, dir.file("old").c_str()), LOAD_OK);
    const std::uint8_t* before = getData(buffer);

    EXPECT_EQ(loadFile(buffer, dir.file("missing").c_str()), LOAD_CANNOT_OPEN);
    // The same pointer, not just the same text, shows that the failed load did not replace the
    // block.
    EXPECT_EQ(getData(buffer), before);
    EXPECT_EQ(textOf(buffer), "+-+");
}

TEST(ByteBuffer, SecondLoadReplacesTheBlock) {
    ScratchDir dir;
    writeFile(dir.file("long"), "0123456789");
    writeFile(dir.file("short"), "ab");
    ByteBuffer buffer;
    ASSERT_EQ(loadFile(buffer, dir.file("long").c_str()), LOAD_OK);
    ASSERT_EQ(loadFile(buffer, dir.file("short").c_str()), LOAD_OK);
    EXPECT_EQ(textOf(buffer), "ab");
    // The longer file had '2' at this index, so a zero here is the new load's own terminator.
    EXPECT_EQ(getData(buffer)[2], 0);
}

// A directory opens on Linux but every read of it fails; Windows does not open it at all.
TEST(ByteBuffer, DirectoryIsAFailureThatKeepsTheOldBlock) {
    ScratchDir dir;
    writeFile(dir.file("old"), "[]");
    ByteBuffer buffer;
    ASSERT_EQ(loadFile(buffer, dir.file("old").c_str()), LOAD_OK);
#ifdef _WIN32
    const int expected = LOAD_CANNOT_OPEN;
#else
    const int expected = LOAD_READ_FAILED;
#endif
    EXPECT_EQ(loadFiltered(buffer, dir.path.string().c_str(), isCommandChar), expected);
    EXPECT_EQ(textOf(buffer), "[]");
}

#ifndef _WIN32
// POSIX only: a FIFO, and an address-space limit watched from a forked child.
// A FIFO cannot be read twice: it is read once, as it comes, across many blocks and pieces, with
// the same bytes kept as from a file.
TEST(ByteBuffer, AFifoIsReadOnceAsAStream) {
    ScratchDir dir;
    std::string fifo = dir.file("fifo");
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    const std::string bytes = spreadBytes() + std::string(200000, '+') + spreadBytes();
    for (bool filtered : {true, false}) {
        SCOPED_TRACE(filtered ? "filtered" : "whole");
        std::thread feeder([&] {
            std::FILE* writer = std::fopen(fifo.c_str(), "wb");
            std::fwrite(bytes.data(), 1, bytes.size(), writer);
            std::fclose(writer);
        });
        ByteBuffer buffer;
        int result = filtered ? loadFiltered(buffer, fifo.c_str(), isCommandChar) : loadFile(buffer, fifo.c_str());
        feeder.join();
        ASSERT_EQ(result, LOAD_OK);
        EXPECT_EQ(textOf(buffer), filtered ? commandsIn(bytes) : bytes);
        EXPECT_EQ(getData(buffer)[getLength(buffer)], 0);
    }
}

// A stream is refused once more than the limit is read, and a failed read of one is a failure: the
// buffer keeps its old block. Exactly the limit is no more than it.
TEST(ByteBuffer, AStreamPastItsLimitOrFailingKeepsTheOldBlock) {
    const std::string big(200000, '+');
    struct Case {
        const char* what;
        test::ChangingStream stream;
        std::uint64_t limit;
        int result;
    };
    const Case cases[] = {
        {"at the limit", {.passes = {big, ""}}, big.size(), LOAD_OK},
        {"one byte past", {.passes = {big + "+", ""}}, big.size(), LOAD_TOO_LONG},
        {"no command past it", {.passes = {big + std::string(70000, 'x'), ""}}, big.size(), LOAD_TOO_LONG},
        {"fails", {.passes = {big, ""}, .failingPass = 0, .failAt = 70000}, 1u << 20, LOAD_READ_FAILED},
    };
    for (const Case& c : cases) {
        ByteBuffer buffer = test::bufferOf("[]");
        test::ChangingStream stream = c.stream;
        EXPECT_EQ(test::loadChangingOnce(buffer, stream, c.limit), c.result) << c.what;
        EXPECT_EQ(textOf(buffer), c.result == LOAD_OK ? big : "[]") << c.what;
    }
}

TEST(ByteBuffer, StreamsThatChangeOrFailAreReadFailuresThatKeepTheOldBlock) {
    const std::string big(200000, '+');
    struct Case {
        const char* what;
        test::ChangingStream stream;
    };
    // The first pass is counted and the second stored, so "grows" counts 2 bytes and then meets 3,
    // while "shrinks" counts 3 and finds 2. The failing streams deliver 70000 of their 200000
    // bytes in the chosen pass before a read returns EIO.
    const Case cases[] = {
        {"grows", {.passes = {"+-", "+-+"}}},
        {"grows past the block", {.passes = {"+-", big}}},
        {"shrinks", {.passes = {"+-+", "+-"}}},
        {"fails while counting", {.passes = {big, big}, .failingPass = 0, .failAt = 70000}},
        {"fails while storing", {.passes = {big, big}, .failingPass = 1, .failAt = 70000}},
    };
    // The stream itself rewinds: the same bytes twice load.
    test::ChangingStream steady{.passes = {"a+b-", "a+b-"}};
    ByteBuffer loaded;
    ASSERT_EQ(loadChanging(loaded, steady), LOAD_OK);
    EXPECT_EQ(textOf(loaded), "+-");
    for (const Case& c : cases) {
        ByteBuffer buffer = test::bufferOf("[]");
        // Loading advances the stream's pass and position, so each case works on a copy of its
        // constant entry.
        test::ChangingStream stream = c.stream;
        EXPECT_EQ(loadChanging(buffer, stream), LOAD_READ_FAILED) << c.what;
        EXPECT_EQ(textOf(buffer), "[]") << c.what;
    }
}

// Address space capped below the file's size: the block cannot be had.
TEST(ByteBuffer, AllocationFailureEndsTheProcessWithItsMessage) {
    if (ADDRESS_SANITIZER) {
        GTEST_SKIP() << "AddressSanitizer's shadow memory cannot live in a capped address space";
    }
    ScratchDir dir;
    // 128 MiB, or 134217728 bytes; the child's cap is half of that, too little for the block
    // whatever else is mapped.
    const std::uintmax_t size = 128u << 20;
    { std::ofstream(dir.file("big"), std::ios::binary); }
    std::filesystem::resize_file(dir.file("big"), size);  // sparse: quick to make, read as zeros
    // The limit is set in the child, so the test process keeps its own address space. runInChild
    // exits with 0 if the load returns, so status 1 shows that the load itself ended the process.
    test::ChildResult result = test::runInChild([&] {
        rlimit limit{size / 2, size / 2};
        setrlimit(RLIMIT_AS, &limit);
        ByteBuffer buffer;
        loadFile(buffer, dir.file("big").c_str());
    });
    EXPECT_EQ(result.out, "Failed to allocate memory.");
    EXPECT_EQ(result.status, 1);
}
#endif

}  // namespace
}  // namespace zorv
