// Allocation in the WebAssembly build, where two things differ from a native process:
// - Built without exceptions, the C++ library's `new (std::nothrow)` aborts the whole module when
//   malloc fails, instead of returning null: the compiler's own message for a failed allocation
//   and the transcript before it were lost.
// - malloc takes at most 2 GiB in one block (its break grows by a signed 32-bit step), although
//   the memory goes up to 4 GiB: a source of more than 2 GiB of commands could not be held, where
//   the native compiler reads it and says how many banks it needs.
// So the nothrow forms are replaced: malloc first, and when it fails a block of its own straight
// from the break, grown in steps that it takes. Such blocks are few (one per source being read),
// known by their start, and given back to the break when they lie at its top.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <new>

namespace {

struct BreakBlock {
    char* start = nullptr;
    std::size_t size = 0;
};

// More than the compiler ever holds at once: a source and the head image.
constexpr int MAX_BREAK_BLOCKS = 8;
BreakBlock breakBlocks[MAX_BREAK_BLOCKS];

constexpr std::size_t BREAK_STEP = std::size_t{1} << 30;

// Moves the break by `size` bytes, up or down, in steps a signed 32-bit increment holds.
bool moveBreak(std::size_t size, bool up) {
    while (size > 0) {
        std::size_t step = size < BREAK_STEP ? size : BREAK_STEP;
        auto increment = static_cast<std::intptr_t>(step);
        if (sbrk(up ? increment : -increment) == reinterpret_cast<void*>(-1)) {
            return false;
        }
        size -= step;
    }
    return true;
}

void* blockFromBreak(std::size_t size) {
    BreakBlock* slot = nullptr;
    for (BreakBlock& block : breakBlocks) {
        if (block.start == nullptr) {
            slot = &block;
            break;
        }
    }
    // Rounded up so that the break stays aligned for malloc's own later growth.
    std::size_t rounded = (size + 15) & ~std::size_t{15};
    if (slot == nullptr || rounded < size) {
        return nullptr;
    }
    char* start = static_cast<char*>(sbrk(0));
    if (!moveBreak(rounded, true)) {
        // What the steps took stays with the break: malloc grows into it.
        return nullptr;
    }
    *slot = {start, rounded};
    return start;
}

void* allocate(std::size_t size) noexcept {
    void* block = std::malloc(size == 0 ? 1 : size);
    return block != nullptr ? block : blockFromBreak(size);
}

void release(void* pointer) noexcept {
    for (BreakBlock& block : breakBlocks) {
        if (block.start != nullptr && block.start == pointer) {
            if (block.start + block.size == sbrk(0)) {
                moveBreak(block.size, false);
            }
            block = {};
            return;
        }
    }
    std::free(pointer);
}

}  // namespace

void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}

// Every delete, since a block made by the nothrow forms may come back through any of them.
void operator delete(void* pointer) noexcept {
    release(pointer);
}
void operator delete[](void* pointer) noexcept {
    release(pointer);
}
void operator delete(void* pointer, std::size_t) noexcept {
    release(pointer);
}
void operator delete[](void* pointer, std::size_t) noexcept {
    release(pointer);
}
void operator delete(void* pointer, const std::nothrow_t&) noexcept {
    release(pointer);
}
void operator delete[](void* pointer, const std::nothrow_t&) noexcept {
    release(pointer);
}
