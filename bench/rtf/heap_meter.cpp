/*
 * Replaces the global operator new and delete to keep a running total of heap bytes and its
 * highest value. The forms of new defined here end in Allocate or AllocateAligned, which pass the
 * block through Counted, and the forms of delete end in Release. Both sides measure a block with
 * malloc_usable_size, so what is added is what is later taken off, with no header stored in the
 * block.
 */
#include "heap_meter.h"

#include <malloc.h>

#include <atomic>
#include <cstdlib>
#include <new>

namespace lintaro::bench {
namespace {

// Constant-initialized, so allocations made by static constructors in other files are counted
// correctly.
std::atomic<std::size_t> InUse{0};
std::atomic<std::size_t> Peak{0};

void* Counted(void* block) {
    if (block == nullptr) return nullptr;
    const std::size_t size = malloc_usable_size(block);
    const std::size_t now = InUse.fetch_add(size, std::memory_order_relaxed) + size;
    std::size_t peak = Peak.load(std::memory_order_relaxed);
    // A failed exchange reloads peak. With now 500 and peak 400, if another thread stores 600
    // first, peak becomes 600 and the loop ends without lowering it.
    while (now > peak && !Peak.compare_exchange_weak(peak, now, std::memory_order_relaxed)) {
    }
    return block;
}

void Release(void* block) noexcept {
    if (block == nullptr) return;
    // The size must be read before free, while the block is still valid.
    InUse.fetch_sub(malloc_usable_size(block), std::memory_order_relaxed);
    std::free(block);
}

void* Allocate(std::size_t size) {
    // malloc(0) may return null, which would look like exhaustion, so an empty request takes one
    // byte.
    if (void* block = Counted(std::malloc(size == 0 ? 1 : size))) return block;
    throw std::bad_alloc();
}

void* AllocateAligned(std::size_t size, std::align_val_t alignment) {
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a multiple of the alignment: 100 bytes at 64 become 128. Zero stays zero
    // here and is replaced by one whole unit below.
    const std::size_t rounded = (size + align - 1) / align * align;
    if (void* block = Counted(std::aligned_alloc(align, rounded == 0 ? align : rounded))) return block;
    throw std::bad_alloc();
}

}  // namespace

std::size_t HeapInUse() { return InUse.load(std::memory_order_relaxed); }
std::size_t HeapPeak() { return Peak.load(std::memory_order_relaxed); }
void ResetHeapPeak() { Peak.store(InUse.load(std::memory_order_relaxed), std::memory_order_relaxed); }

}  // namespace lintaro::bench

using lintaro::bench::Allocate;
using lintaro::bench::AllocateAligned;
using lintaro::bench::Release;

void* operator new(std::size_t size) { return Allocate(size); }
void* operator new[](std::size_t size) { return Allocate(size); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return Allocate(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return AllocateAligned(size, alignment); }
void operator delete(void* block) noexcept { Release(block); }
void operator delete[](void* block) noexcept { Release(block); }
// The size passed in is ignored: it is the requested one, which can be smaller than the usable
// size that was added.
void operator delete(void* block, std::size_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t) noexcept { Release(block); }
// Memory from aligned_alloc goes back through plain free, so the aligned forms share Release.
void operator delete(void* block, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, std::align_val_t) noexcept { Release(block); }
void operator delete(void* block, std::size_t, std::align_val_t) noexcept { Release(block); }
void operator delete[](void* block, std::size_t, std::align_val_t) noexcept { Release(block); }
