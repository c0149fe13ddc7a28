/*
 * Writes whole ROM images into a scratch folder and checks the bytes that land in the file. An
 * image is the head cut to HEAD_COPY_SIZE, the program directory at 0x3000 with zero fill up to
 * 0x4000, and then the code banks of 16384 bytes each. The parts are prepared beforehand: code
 * that is translated and has its jumps resolved, and directory entries added by hand with their
 * addresses. Failures come back as a WriteResult, so they can be compared directly.
 */
#include <gtest/gtest.h>

#include <string>

#include "BufferFixture.h"
#include "TestFiles.h"
#include "codegen/LoopJumps.h"
#include "codegen/Translate.h"
#include "rom/RomImage.h"

namespace zorv {
namespace {

using test::Bytes;
using test::readFile;
using test::ScratchDir;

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

// The parts of an image of one program named "a" behind a head of exactly HEAD_COPY_SIZE bytes.
struct OneProgram {
    ByteBuffer head = headOf(HEAD_COPY_SIZE);
    FileDatabase database;
    CodeImage image;

    explicit OneProgram(const std::string& program) : image(codeFor(program)) {
        // The first program of a fresh code image starts at the first byte of bank 1, hence the
        // fixed address.
        addEntry(database, "a", 0x4000, 1);
    }
    WriteResult writeTo(const std::string& path) { return writeRomImage(path.c_str(), head, database, image); }
};

TEST(WriteRomImage, OneBankWorkedExample) {
    ScratchDir dir;
    OneProgram parts("+");
    ASSERT_EQ(parts.writeTo(dir.file("out.gb")), WriteResult::Written);
    const ByteBuffer& head = parts.head;

    Bytes rom = readFile(dir.file("out.gb"));
    ASSERT_EQ(rom.size(), 32768u);
    EXPECT_TRUE(std::equal(rom.begin(), rom.begin() + HEAD_COPY_SIZE, getData(head)));
    // The name lies at 0x3007, after a 2-byte count and one 5-byte record. With "a" and its zero
    // the directory takes 9 bytes, so the fill begins at 0x3009.
    Bytes expected = test::bytesOf({0x00, 0x00, 0x40, 0x00, 0x30, 0x07, 0x01, 0x61, 0x00});
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), rom.begin() + 0x3000));
    EXPECT_TRUE(std::all_of(rom.begin() + 0x3009, rom.begin() + 0x4000, [](auto b) { return b == 0; }));
    EXPECT_EQ(rom[0x4000], 0x08);
    EXPECT_EQ(rom[0x4001], 0x53);
    EXPECT_TRUE(std::all_of(rom.begin() + 0x4002, rom.end(), [](auto b) { return b == 0; }));
}

TEST(WriteRomImage, TwoBanksAndALongHeadWhoseTailIsDropped) {
    ScratchDir dir;
    ByteBuffer head = headOf(HEAD_COPY_SIZE + 5000);
    FileDatabase database;
    addEntry(database, "big", 0x4000, 1);
    // 16382 outputs fill offsets 0 to 16381 and the two-byte bank switch takes the last two
    // places. The remaining output and the OP_END open bank 2, at file offset 0x8000.
    CodeImage image = codeFor(std::string(16383, '.'));
    ASSERT_EQ(image.banks.size(), 2u);
    ASSERT_EQ(writeRomImage(dir.file("out.gb").c_str(), head, database, image), WriteResult::Written);

    Bytes rom = readFile(dir.file("out.gb"));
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
    ScratchDir dir;
    ByteBuffer head = headOf(HEAD_COPY_SIZE);
    FileDatabase database;
    // Each entry costs 5 bytes, its name and a zero: 163 * 25 + 19, plus the 2-byte count, is
    // exactly 4096.
    for (int i = 0; i < 163; ++i) addEntry(database, "nineteen-characters", 0x4000, 1);
    addEntry(database, "thirteen-char", 0x4000, 1);
    ASSERT_EQ(database.totalSize, DATABASE_SIZE);
    CodeImage image = codeFor("-");
    ASSERT_EQ(writeRomImage(dir.file("out.gb").c_str(), head, database, image), WriteResult::Written);
    Bytes rom = readFile(dir.file("out.gb"));
    ASSERT_EQ(rom.size(), 32768u);
    EXPECT_EQ(rom[0x3FFF], 0);  // the last name's terminating zero
    EXPECT_EQ(rom[0x3FFE], 'r');
    EXPECT_EQ(rom[0x4000], 0x0D);
}

TEST(WriteRomImage, ExistingLongerFileIsCut) {
    ScratchDir dir;
    test::writeFile(dir.file("out.gb"), std::string(100000, 'x'));
    // Even an empty program has its OP_END, and its bank is filled up to full size.
    OneProgram parts("");
    ASSERT_EQ(parts.writeTo(dir.file("out.gb")), WriteResult::Written);
    EXPECT_EQ(readFile(dir.file("out.gb")).size(), 32768u);
}

TEST(WriteRomImage, FailuresToCreateAndToWrite) {
    ScratchDir dir;
    OneProgram parts("");
    // A folder cannot be opened as a file, and the writer does not create missing folders.
    EXPECT_EQ(parts.writeTo(dir.path.string()), WriteResult::CannotCreate);
    EXPECT_EQ(parts.writeTo(dir.file("no/such/dir.gb")), WriteResult::CannotCreate);
#ifndef _WIN32
    // Every write to /dev/full fails with ENOSPC; Windows has no such device.
    EXPECT_EQ(parts.writeTo("/dev/full"), WriteResult::CannotWrite);
#endif
}

}  // namespace
}  // namespace zorv
