// The load of a pipe, a FIFO or a device: read once, as it comes, up to a limit.
#include <cstring>
#include <new>

#include "driver/Messages.h"
#include "source/ByteBuffer.h"
#include "source/KeepTable.h"

namespace zorv {
namespace {

// The kept bytes of one chunk read from a stream, appended to `pieces` of the chunk's size, each
// made when the one before is full.
void gather(const LoadScratch& scratch, std::size_t count, std::unique_ptr<std::uint8_t[]>* pieces,
            std::uint64_t& kept) {
    constexpr std::size_t PIECE = sizeof scratch.chunk;
    std::uint64_t n = kept;
    forEachKept(scratch.table, scratch.chunk, count, [&](std::uint8_t byte) {
        std::unique_ptr<std::uint8_t[]>& piece = pieces[n / PIECE];
        if (!piece) {
            piece.reset(new (std::nothrow) std::uint8_t[PIECE]);
            if (!piece) failAllocation();
        }
        piece[n % PIECE] = byte;
        ++n;
    });
    kept = n;
}

}  // namespace

int loadFilteredOnce(ByteBuffer& buffer, std::FILE* stream, BytePredicate keep, std::uint64_t limit) {
    std::unique_ptr<LoadScratch> scratch(new (std::nothrow) LoadScratch);
    if (!scratch) {
        failAllocation();
    }
    fillTable(scratch->table, keep);
    constexpr std::size_t PIECE = sizeof scratch->chunk;
    // No more kept bytes than bytes read: this many pieces are always enough.
    std::unique_ptr<std::unique_ptr<std::uint8_t[]>[]> pieces(new (std::nothrow)
                                                                  std::unique_ptr<std::uint8_t[]>[limit / PIECE + 2]);
    if (!pieces) {
        failAllocation();
    }
    std::uint64_t read = 0, kept = 0;
    for (;;) {
        std::size_t got = std::fread(scratch->chunk, 1, PIECE, stream);
        read += got;
        if (read > limit) {
            return LOAD_TOO_LONG;
        }
        gather(*scratch, got, pieces.get(), kept);
        if (got < PIECE) {
            if (std::ferror(stream)) return LOAD_READ_FAILED;
            break;
        }
    }
    if (kept >= UINT32_MAX) {
        return LOAD_READ_FAILED;
    }
    std::unique_ptr<std::uint8_t[]> block(new (std::nothrow) std::uint8_t[kept + 1]);
    if (!block) {
        failAllocation();
    }
    for (std::uint64_t at = 0; at < kept; at += PIECE) {
        std::uint64_t size = kept - at < PIECE ? kept - at : PIECE;
        std::memcpy(block.get() + at, pieces[at / PIECE].get(), static_cast<std::size_t>(size));
        pieces[at / PIECE].reset();
    }
    block[kept] = 0;
    buffer.data = std::move(block);
    buffer.length = static_cast<std::uint32_t>(kept);
    return LOAD_OK;
}

}  // namespace zorv
