#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "BufferFixture.h"
#include "TestFiles.h"
#include "codegen/LoopJumps.h"
#include "codegen/Translate.h"
#include "rom/RomImage.h"

namespace zorv {
namespace {

using test::Bytes;

// A head image whose every byte tells its position, `size` bytes long.
ByteBuffer headOf(std::size_t size) {
    std::string bytes(size, '\0');
    // The i / 256 term shifts the pattern from one 256-byte stretch to the next: byte 0 is 0 but
    // byte 256 is 1. Without it, a copy that began 256 bytes off would look right.
    for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>((i * 7 + i / 256) & 0xFF);
    return test::bufferOf(bytes);
}

CodeImage codeFor(const std::string& program) {
    CodeImage image = makeCodeImage();
    ByteBuffer source = test::bufferOf(program);
    translate(image, source);
    // A forward jump's target is known only once the whole program has been placed, so this comes
    // after translation.
    resolveJumps(image);
    return image;
}

// The bytes writeRomImageTo writes, which must all arrive.
Bytes imageOf(const ByteBuffer& head, FileDatabase& database, const CodeImage& image) {
    return test::capture([&](std::FILE* out) { EXPECT_TRUE(writeRomImageTo(out, head, database, image)); });
}

TEST(WriteRomImage, OneBankWorkedExample) {
    ByteBuffer head = headOf(HEAD_COPY_SIZE);
    FileDatabase database;
    addEntry(database, "a", 0x4000, 1);

    Bytes rom = imageOf(head, database, codeFor("+"));
    ASSERT_EQ(rom.size(), 32768u);
    EXPECT_TRUE(std::equal(rom.begin(), rom.begin() + HEAD_COPY_SIZE, getData(head)));
    Bytes expected = test::bytesOf({0x00, 0x00, 0x40, 0x00, 0x30, 0x07, 0x01, 0x61, 0x00});
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), rom.begin() + 0x3000));
    EXPECT_TRUE(std::all_of(rom.begin() + 0x3009, rom.begin() + 0x4000, [](auto b) { return b == 0; }));
    EXPECT_EQ(rom[0x4000], 0x08);
    EXPECT_EQ(rom[0x4001], 0x53);
    EXPECT_TRUE(std::all_of(rom.begin() + 0x4002, rom.end(), [](auto b) { return b == 0; }));
}

TEST(WriteRomImage, TwoBanksAndALongHeadWhoseTailIsDropped) {
    ByteBuffer head = headOf(HEAD_COPY_SIZE + 5000);
    FileDatabase database;
    addEntry(database, "big", 0x4000, 1);
    CodeImage image = codeFor(std::string(16383, '.'));
    ASSERT_EQ(image.banks.size(), 2u);

    Bytes rom = imageOf(head, database, image);
    ASSERT_EQ(rom.size(), 49152u);
    EXPECT_TRUE(std::equal(rom.begin(), rom.begin() + HEAD_COPY_SIZE, getData(head)));
    // Past the database "big" (11 bytes) the area is zero fill, not the head's tail.
    EXPECT_TRUE(std::all_of(rom.begin() + 0x300B, rom.begin() + 0x4000, [](auto b) { return b == 0; }));
    EXPECT_EQ(rom[0x4000 + 16382], 0x4C);
    EXPECT_EQ(rom[0x4000 + 16383], 0x02);
    EXPECT_EQ(rom[0x8000], 0x44);
    EXPECT_EQ(rom[0x8001], 0x53);
}

TEST(WriteRomImage, FullDatabaseIsFollowedDirectlyByBankOne) {
    ByteBuffer head = headOf(HEAD_COPY_SIZE);
    FileDatabase database;
    for (int i = 0; i < 163; ++i) addEntry(database, "nineteen-characters", 0x4000, 1);
    addEntry(database, "thirteen-char", 0x4000, 1);
    ASSERT_EQ(database.totalSize, DATABASE_SIZE);
    Bytes rom = imageOf(head, database, codeFor("-"));
    ASSERT_EQ(rom.size(), 32768u);
    EXPECT_EQ(rom[0x3FFF], 0);  // the last name's terminating zero
    EXPECT_EQ(rom[0x3FFE], 'r');
    EXPECT_EQ(rom[0x4000], 0x0D);
}

#ifndef _WIN32
// Every write to /dev/full fails with ENOSPC (Windows has no such device): the stream's failure is
// the writer's answer, already before the close.
TEST(WriteRomImage, AFailedWriteIsReported) {
    ByteBuffer head = headOf(HEAD_COPY_SIZE);
    FileDatabase database;
    addEntry(database, "a", 0x4000, 1);
    CodeImage image = codeFor("");
    std::FILE* full = std::fopen("/dev/full", "wb");
    ASSERT_NE(full, nullptr);
    EXPECT_FALSE(writeRomImageTo(full, head, database, image));
    std::fclose(full);
}
#endif

}  // namespace
}  // namespace zorv
