// The output image: head bytes, file database, code banks, written front to back in one pass.
#pragma once

#include <cstdint>
#include <cstdio>

#include "codegen/CodeBanks.h"
#include "rom/FileDatabase.h"
#include "source/ByteBuffer.h"

namespace zorv {

// head.gb.bin is made exactly this long (zorv_agreements passes it to makebin).
constexpr std::uint32_t HEAD_COPY_SIZE = 12288;

// Bank 0 of the image is the head copy, the database right after it up to the bank window; bank k
// then starts at k * BANK_SIZE in the file, as at the window when it is selected.
static_assert(HEAD_COPY_SIZE == DATABASE_BASE, "the file database starts where the head copy ends");
static_assert(DATABASE_BASE + DATABASE_SIZE == BANK_WINDOW, "the file database ends at the bank window");
static_assert(BANK_WINDOW == BANK_SIZE, "bank 0 fills the addresses below the bank window");

// Writes HEAD_COPY_SIZE bytes of the head, the database and its zero fill up to 0x4000, then every
// bank, to a stream open for writing, which the caller opened and closes (the replacement's
// temporary; the fuzz tests write to memory through open_memstream). The head must hold at least
// HEAD_COPY_SIZE bytes and the database at most DATABASE_SIZE. Returns false when the stream
// reports a failed write; a write still buffered in the stream shows only when the caller flushes
// or closes it.
bool writeRomImageTo(std::FILE* out, const ByteBuffer& head, FileDatabase& database, const CodeImage& image);

}  // namespace zorv
