// A stream whose bytes change when it is rewound, and whose reads can fail: what a file that is
// written to during a load, or a failing disk, looks like to the two-pass load.
#pragma once

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "source/ByteBuffer.h"
#include "source/SourceCheck.h"

namespace zorv::test {

struct ChangingStream {
    std::string passes[2];
    int failingPass = -1;  // the pass whose reads fail once `failAt` bytes have been read
    std::size_t failAt = 0;
    int pass = 0;
    std::size_t at = 0;
};

inline ssize_t readChanging(void* cookie, char* out, std::size_t size) {
    ChangingStream& stream = *static_cast<ChangingStream*>(cookie);
    const std::string& text = stream.passes[std::min(stream.pass, 1)];
    std::size_t end = stream.pass == stream.failingPass ? std::min(stream.failAt, text.size()) : text.size();
    if (stream.pass == stream.failingPass && stream.at >= end) {
        errno = EIO;
        return -1;
    }
    std::size_t n = std::min(size, end - stream.at);
    std::memcpy(out, text.data() + stream.at, n);
    stream.at += n;
    return static_cast<ssize_t>(n);
}

inline int seekChanging(void* cookie, off64_t* offset, int whence) {
    ChangingStream& stream = *static_cast<ChangingStream*>(cookie);
    if (whence != SEEK_SET || *offset != 0) return -1;
    ++stream.pass;
    stream.at = 0;
    return 0;
}

// Loads `changing` with the command filter, as loadFiltered loads a file.
inline int loadChanging(ByteBuffer& buffer, ChangingStream& changing) {
    std::FILE* stream = fopencookie(&changing, "rb", {readChanging, nullptr, seekChanging, nullptr});
    int result = loadFilteredFrom(buffer, stream, isCommandChar);
    std::fclose(stream);
    return result;
}

// The same stream read once, as a pipe is, with at most `limit` bytes.
inline int loadChangingOnce(ByteBuffer& buffer, ChangingStream& changing, std::uint64_t limit) {
    std::FILE* stream = fopencookie(&changing, "rb", {readChanging, nullptr, seekChanging, nullptr});
    int result = loadFilteredOnce(buffer, stream, isCommandChar, limit);
    std::fclose(stream);
    return result;
}

}  // namespace zorv::test
