#include "source/ByteBuffer.h"

#include <sys/stat.h>

#include <cstdlib>
#include <cstring>
#include <new>

#include "driver/Messages.h"
#include "source/KeepTable.h"

namespace zorv {
namespace {

int keepEveryByte(int) {
    return 1;
}

struct FileCloser {
    void operator()(std::FILE* file) const {
        std::fclose(file);
    }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// Reads the stream to its end in blocks and hands each to `take`. Returns false on a read error.
template <typename Take>
bool readBlocks(std::FILE* file, LoadScratch& scratch, Take take) {
    for (;;) {
        std::size_t got = std::fread(scratch.chunk, 1, sizeof scratch.chunk, file);
        take(scratch.chunk, got);
        // A short block means the end of the file or an error; the stream says which.
        if (got < sizeof scratch.chunk) {
            return !std::ferror(file);
        }
    }
}

// The counting pass: the number of accepted bytes, eight bytes a word (one load where there would
// be eight) and no branch per byte.
bool countPass(std::FILE* file, LoadScratch& scratch, std::uint64_t& kept) {
    const KeepTable& table = scratch.table;
    // Locals, not the caller's variables: byte stores may alias anything, locals they cannot.
    std::uint64_t total = 0;
    bool read = readBlocks(file, scratch, [&](const std::uint8_t* bytes, std::size_t count) {
        std::uint64_t n = total;
        std::size_t i = 0;
        for (; i + 8 <= count; i += 8) {
            std::uint64_t word;
            std::memcpy(&word, bytes + i, 8);
            n += keptOfWord(table, word);
        }
        for (; i < count; ++i) {
            n += table.keep[bytes[i]];
        }
        total = n;
    });
    kept = total;
    return read;
}

// The storing pass into a block of `capacity` + 1 bytes. Once the block is full (the file has grown
// since it was counted) the stores go to its last byte, which is set to NUL again afterwards.
bool storePass(std::FILE* file, LoadScratch& scratch, std::uint8_t* block, std::uint64_t capacity,
               std::uint64_t& kept) {
    std::uint64_t total = 0;
    bool read = readBlocks(file, scratch, [&](const std::uint8_t* bytes, std::size_t count) {
        std::uint64_t n = total;
        forEachKept(scratch.table, bytes, count, [&](std::uint8_t byte) {
            block[n < capacity ? n : capacity] = byte;
            ++n;
        });
        total = n;
    });
    block[capacity] = 0;
    kept = total;
    return read;
}

// A pipe, a FIFO or a device cannot be read twice (and /dev/zero never ends). A file the system
// cannot describe is left to the two passes, whose reads then report what is wrong.
bool isRegularFile(std::FILE* file) {
    struct stat status;
    return fstat(fileno(file), &status) != 0 || S_ISREG(status.st_mode);
}

}  // namespace

int loadFilteredFrom(ByteBuffer& buffer, std::FILE* stream, BytePredicate keep) {
    std::unique_ptr<LoadScratch> scratch(new (std::nothrow) LoadScratch);
    if (!scratch) {
        failAllocation();
    }
    fillTable(scratch->table, keep);
    std::uint64_t counted = 0;
    if (!countPass(stream, *scratch, counted)) {
        return LOAD_READ_FAILED;
    }
    // The block holds the bytes and a NUL, and its size must be countable in 32 bits.
    if (counted >= UINT32_MAX) {
        return LOAD_READ_FAILED;
    }

    std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[counted + 1]);
    if (!block) {
        failAllocation();
    }

    // rewind() cannot report that a pipe or FIFO does not seek; fseek() can.
    if (std::fseek(stream, 0, SEEK_SET) != 0) {
        return LOAD_READ_FAILED;
    }
    std::clearerr(stream);

    std::uint64_t stored = 0;
    if (!storePass(stream, *scratch, block.get(), counted, stored) || stored != counted) {
        return LOAD_READ_FAILED;
    }

    // The old block is released only now, so that a failed load leaves the buffer as it was.
    buffer.data = std::move(block);
    buffer.length = static_cast<std::uint32_t>(counted);
    return LOAD_OK;
}

int loadFiltered(ByteBuffer& buffer, const char* path, BytePredicate keep) {
    FileHandle file(std::fopen(path, "rb"));
    if (!file) {
        return LOAD_CANNOT_OPEN;
    }
    if (!isRegularFile(file.get())) {
        return loadFilteredOnce(buffer, file.get(), keep, MAX_STREAM_SIZE);
    }
    return loadFilteredFrom(buffer, file.get(), keep);
}

int loadFile(ByteBuffer& buffer, const char* path) {
    return loadFiltered(buffer, path, keepEveryByte);
}

}  // namespace zorv
