// What both loads look bytes up in: the predicate's answers for every byte value, the scratch
// block a load reads into, and the walk that picks the kept bytes out of it.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "source/ByteBuffer.h"

namespace zorv {

// The predicate's answers, asked once per load for every byte value: the passes look bytes up here
// instead of calling through a pointer for each byte, which made the load most of a build's time
// (tests/bench/compiler-bench). The pair table answers for two bytes at once, halving the lookups.
struct KeepTable {
    std::uint8_t keep[256];        // 1 when the byte is accepted
    std::uint8_t keepPair[65536];  // how many of the two bytes of a 16-bit value are accepted
};

inline void fillTable(KeepTable& table, BytePredicate keep) {
    for (int value = 0; value < 256; ++value) {
        table.keep[value] = keep(value) != 0 ? 1 : 0;
    }
    // Row `high` holds the 16-bit values whose high byte is `high`: the low byte's answer, plus one
    // when `high` itself is accepted.
    for (int high = 0; high < 256; ++high) {
        std::uint8_t* row = table.keepPair + high * 256;
        std::memcpy(row, table.keep, 256);
        if (table.keep[high]) {
            for (int low = 0; low < 256; ++low) {
                ++row[low];
            }
        }
    }
}

// What a load works with besides its block. On the heap, not the stack: a process short of address
// space then gets the allocation failure's message rather than a crash when the stack cannot grow.
struct LoadScratch {
    KeepTable table;
    // Large enough that the stream reads straight into it, past its own buffer.
    std::uint8_t chunk[1 << 16];
};

// How many of the eight bytes of a word are accepted.
inline unsigned keptOfWord(const KeepTable& table, std::uint64_t word) {
    unsigned sum = 0;
    for (int shift = 0; shift < 64; shift += 16) {
        sum += table.keepPair[(word >> shift) & 0xFFFF];
    }
    return sum;
}

// Hands each accepted byte of `bytes` to `take`, in order. Words without an accepted byte, most of
// them in prose, are passed over whole.
template <typename Take>
inline void forEachKept(const KeepTable& table, const std::uint8_t* bytes, std::size_t count, Take take) {
    auto each = [&](std::size_t from, std::size_t to) {
        for (std::size_t i = from; i < to; ++i) {
            if (table.keep[bytes[i]]) take(bytes[i]);
        }
    };
    std::size_t i = 0;
    for (; i + 8 <= count; i += 8) {
        std::uint64_t word;
        std::memcpy(&word, bytes + i, 8);
        if (keptOfWord(table, word) != 0) each(i, i + 8);
    }
    each(i, count);
}

}  // namespace zorv
