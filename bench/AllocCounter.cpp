// Replaces the global operator new and delete for the whole benchmark binary to count allocations.
// This is the one file of the binary that may define them.
#include "AllocCounter.h"

#include "engine/physics/BulletArena.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {

// Constant-initialized, so allocations made by other files' static initializers are already
// counted. It only rises: the delete forms leave it alone.
std::atomic<std::uint64_t> g_allocations{0};

// Counts the request before malloc runs, so a failed one counts too. Size 0 asks for one byte,
// because malloc(0) may return null, which orThrow would take for a failure.
void* allocate(std::size_t size) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size == 0 ? 1 : size);
}

// Rounds up by integer division: 100 bytes at alignment 64 give 163 / 64 * 64 = 128, and 0 bytes
// give 64.
void* allocateAligned(std::size_t size, std::align_val_t alignment) {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
    const auto align = static_cast<std::size_t>(alignment);
    // aligned_alloc wants a size that is a multiple of the alignment.
    const std::size_t rounded = ((size == 0 ? 1 : size) + align - 1) / align * align;
    return std::aligned_alloc(align, rounded);
}

void* orThrow(void* memory) {
    if (!memory) throw std::bad_alloc();
    return memory;
}

} // namespace

namespace bench {

// Relaxed order is enough, since the counter guards no other data. Other threads' allocations also
// land in a before-and-after difference.
std::uint64_t allocCount() {
    // Bullet's own memory comes from the physics arena; what it cannot serve goes to the heap.
    return g_allocations.load(std::memory_order_relaxed) + engine::BulletArena::heapFallbacks();
}
// Memory that came through operator new must not be reported here, or it counts twice.
void countAllocation() {
    g_allocations.fetch_add(1, std::memory_order_relaxed);
}

} // namespace bench

void* operator new(std::size_t size) {
    return orThrow(allocate(size));
}
void* operator new[](std::size_t size) {
    return orThrow(allocate(size));
}
// The nothrow forms skip orThrow and hand null to the caller; an exception leaving a noexcept
// function would end the process.
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept {
    return allocate(size);
}
void* operator new(std::size_t size, std::align_val_t alignment) {
    return orThrow(allocateAligned(size, alignment));
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
    return orThrow(allocateAligned(size, alignment));
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateAligned(size, alignment);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    return allocateAligned(size, alignment);
}

// One std::free serves every delete form, since malloc and aligned_alloc memory are both released
// by it.
void operator delete(void* memory) noexcept {
    std::free(memory);
}
void operator delete[](void* memory) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t) noexcept {
    std::free(memory);
}
// The language calls the nothrow deletes when a constructor throws after a nothrow new.
void operator delete(void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept {
    std::free(memory);
}
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept {
    std::free(memory);
}
