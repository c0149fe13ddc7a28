#include "source/ByteBuffer.h"

#include <cstdio>
#include <cstdlib>
#include <new>

#include "driver/Messages.h"

// MinGW's C runtime names the lock-free getc _getc_nolock.
#ifdef _WIN32
#define getc_unlocked _getc_nolock
#endif

namespace zorv {
namespace {

int keepEveryByte(int) { return 1; }

struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};
using FileHandle = std::unique_ptr<std::FILE, FileCloser>;

// One pass over the stream. Counts the accepted bytes and, while there is room in `block`, stores
// them. Returns false on a read error.
bool readPass(std::FILE* file, BytePredicate keep, std::uint8_t* block, std::uint64_t capacity,
              std::uint64_t& kept) {
    kept = 0;
    for (;;) {
        int byte = getc_unlocked(file);
        if (byte == EOF) {
            return !std::ferror(file);
        }
        if (keep(byte)) {
            if (kept < capacity) {
                block[kept] = static_cast<std::uint8_t>(byte);
            }
            ++kept;
        }
    }
}

}  // namespace

int loadFiltered(ByteBuffer& buffer, const char* path, BytePredicate keep) {
    FileHandle file(std::fopen(path, "rb"));
    if (!file) {
        return LOAD_CANNOT_OPEN;
    }

    std::uint64_t counted = 0;
    if (!readPass(file.get(), keep, nullptr, 0, counted)) {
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
    block[counted] = 0;

    // rewind() cannot report that a pipe or FIFO does not seek; fseek() can.
    if (std::fseek(file.get(), 0, SEEK_SET) != 0) {
        return LOAD_READ_FAILED;
    }
    std::clearerr(file.get());

    std::uint64_t stored = 0;
    if (!readPass(file.get(), keep, block.get(), counted, stored) || stored != counted) {
        return LOAD_READ_FAILED;
    }

    // The old block is released only now, so that a failed load leaves the buffer as it was.
    buffer.data = std::move(block);
    buffer.length = static_cast<std::uint32_t>(counted);
    return LOAD_OK;
}

int loadFile(ByteBuffer& buffer, const char* path) { return loadFiltered(buffer, path, keepEveryByte); }

}  // namespace zorv
