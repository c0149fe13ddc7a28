// The output image: head bytes, file database, code banks, written front to back in one pass.
#pragma once

#include <cstdint>
#include <cstdio>

#include "codegen/CodeBanks.h"
#include "rom/FileDatabase.h"
#include "source/ByteBuffer.h"

namespace zorv {

constexpr std::uint32_t HEAD_COPY_SIZE = 12288;

enum class WriteResult {
    Written,       // the whole image is in the file and the file is closed
    CannotCreate,  // the file could not be opened for writing; nothing was written
    CannotWrite,   // a write or the close failed (a full disk): the file is incomplete
};

// Writes HEAD_COPY_SIZE bytes of the head, the database and its zero fill up to 0x4000, then every
// bank. The head must hold at least HEAD_COPY_SIZE bytes and the database at most DATABASE_SIZE.
WriteResult writeRomImage(const char* path, const ByteBuffer& head, FileDatabase& database,
                          const CodeImage& image);

// The same image written to a stream open for writing, which the caller opened and closes (the fuzz
// tests write to memory through open_memstream). Returns false when the stream reports a failed
// write; a write still buffered in the stream shows only when the caller flushes or closes it.
bool writeRomImageTo(std::FILE* out, const ByteBuffer& head, FileDatabase& database, const CodeImage& image);

}  // namespace zorv
