// One file's bytes held in memory as a single owned block, followed by one NUL byte.
#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>

namespace zorv {

struct ByteBuffer {
    // The kept bytes in file order, then one NUL at index `length`; null until the first load.
    std::unique_ptr<std::uint8_t[]> data;
    // Number of kept bytes, the NUL not counted.
    std::uint32_t length = 0;
};

// Results of the loads.
constexpr int LOAD_OK = 1;
constexpr int LOAD_CANNOT_OPEN = -1;
// The file opened but could not be read whole: a read error, a stream that cannot be rewound, a
// file that changed between the two passes, or more kept bytes than a 32-bit length can count.
constexpr int LOAD_READ_FAILED = -2;
// A pipe or device went on past MAX_STREAM_SIZE bytes.
constexpr int LOAD_TOO_LONG = -3;

// The most bytes read from a file that is no regular file (a pipe, a FIFO, a device such as
// /dev/zero, which never ends): 256 MiB, far above any source a ROM can hold.
constexpr std::uint64_t MAX_STREAM_SIZE = 256u << 20;

// Keeps a byte when it returns nonzero; called with the byte's value, 0 to 255.
using BytePredicate = int (*)(int);

// Loads every byte of the file at `path`.
int loadFile(ByteBuffer& buffer, const char* path);

// Loads only the bytes of the file at `path` that `keep` accepts. A regular file is read twice
// through the buffered stream, to count and then to store; anything else once, as a stream
// (loadFilteredOnce). Either way exactly one block of `length` + 1 bytes is the result. On any
// result but LOAD_OK the buffer is left as it was.
int loadFiltered(ByteBuffer& buffer, const char* path, BytePredicate keep);

// The same load from a stream that is open for reading and still at its start, which the caller
// opened and closes (the fuzz tests feed memory through fmemopen). Never LOAD_CANNOT_OPEN.
int loadFilteredFrom(ByteBuffer& buffer, std::FILE* stream, BytePredicate keep);

// The load from a stream that can be read only once: the kept bytes are gathered in pieces as they
// come, then copied into the one block. LOAD_TOO_LONG once more than `limit` bytes are read.
int loadFilteredOnce(ByteBuffer& buffer, std::FILE* stream, BytePredicate keep, std::uint64_t limit);

inline std::uint8_t* getData(ByteBuffer& buffer) {
    return buffer.data.get();
}
inline const std::uint8_t* getData(const ByteBuffer& buffer) {
    return buffer.data.get();
}
inline std::uint32_t getLength(const ByteBuffer& buffer) {
    return buffer.length;
}

}  // namespace zorv
