// BulletArena: size classes over one reserved block, free lists per class, the heap as the last resort.
#include "engine/physics/BulletArena.h"

#include <LinearMath/btAlignedAllocator.h>
#include <algorithm>
#include <array>
#include <atomic>
#include <cassert>
#include <cstdlib>
#include <mutex>

#if defined(__SANITIZE_ADDRESS__)
// AddressSanitizer's own calls (its interface header's): memory in the block that no one holds is
// poisoned, so the test build still catches Bullet reading past a block or after a free.
extern "C" void __asan_poison_memory_region(void const volatile* addr, std::size_t size);
extern "C" void __asan_unpoison_memory_region(void const volatile* addr, std::size_t size);
#define BRICKLOFT_ARENA_POISON(p, n) __asan_poison_memory_region(p, n)
#define BRICKLOFT_ARENA_UNPOISON(p, n) __asan_unpoison_memory_region(p, n)
#else
#define BRICKLOFT_ARENA_POISON(p, n) ((void)(p), (void)(n))
#define BRICKLOFT_ARENA_UNPOISON(p, n) ((void)(p), (void)(n))
#endif

namespace engine {
namespace {

/// Bullet's own peak in a long run is about a megabyte; the rest is head room for a busy scene.
constexpr std::size_t kBlockBytes = std::size_t{8} << 20;
/// Every block starts with a header of this size (its class), which keeps the memory after it at
/// Bullet's alignment of 16.
constexpr std::size_t kUnit = 16;
/// Classes of 16 to 256 bytes one unit apart, then four to each doubling up to kLargestUnits.
constexpr std::size_t kFineUnits = 16;
constexpr std::size_t kLargestUnits = std::size_t{1} << 16; // 1 MiB
constexpr std::uint32_t kMagic = 0xB0117E7Au;

constexpr int floorLog2(std::size_t v) {
    int p = 0;
    while (v >>= 1)
        ++p;
    return p;
}

/// The class of a block of `units` units (header included), and back.
constexpr std::size_t classOf(std::size_t units) {
    if (units <= kFineUnits) return units == 0 ? 0 : units - 1;
    const int p = std::max(floorLog2(units), 4); // units > kFineUnits: at least 4 already
    const std::size_t step = std::size_t{1} << (p - 2);
    const std::size_t rounded = (units + step - 1) / step * step;
    return kFineUnits + static_cast<std::size_t>(p - 4) * 4 + (rounded / step - 4);
}

constexpr std::size_t unitsOf(std::size_t cls) {
    if (cls < kFineUnits) return cls + 1;
    // Classes past the largest are never made; the bound keeps the shift defined for any input.
    const std::size_t group = std::min<std::size_t>((cls - kFineUnits) / 4, 60), k = (cls - kFineUnits) % 4;
    return (4 + k) << (group + 2);
}

constexpr std::size_t kClasses = classOf(kLargestUnits) + 1;
static_assert(unitsOf(classOf(kLargestUnits - 1)) >= kLargestUnits - 1);
static_assert(unitsOf(classOf(17)) == 20 && unitsOf(classOf(16)) == 16);

struct Header {
    std::uint32_t cls;
    std::uint32_t magic;
    std::uint64_t unused;
};
static_assert(sizeof(Header) == kUnit);

struct FreeBlock {
    FreeBlock* next;
};

/// Bullet's default format for the heap: the real start is kept just before the aligned memory.
void* heapAllocate(std::size_t size, std::size_t alignment) {
    alignment = std::max<std::size_t>(alignment, sizeof(void*));
    void* real = std::malloc(size + sizeof(void*) + alignment - 1);
    if (!real) return nullptr;
    const auto start = reinterpret_cast<std::uintptr_t>(real) + sizeof(void*);
    auto* aligned = reinterpret_cast<void**>((start + alignment - 1) / alignment * alignment);
    aligned[-1] = real;
    return aligned;
}

void heapRelease(void* memory) {
    std::free(static_cast<void**>(memory)[-1]);
}

class Arena {
public:
    Arena() : m_block(static_cast<unsigned char*>(std::malloc(kBlockBytes))) {
        m_end = m_block ? kBlockBytes : 0;
        if (m_block) BRICKLOFT_ARENA_POISON(m_block, kBlockBytes);
    }

    void* allocate(std::size_t size, std::size_t alignment) {
        const std::size_t units = (std::max<std::size_t>(size, 1) + kUnit - 1) / kUnit + 1;
        if (alignment <= kUnit && units <= kLargestUnits) {
            const std::size_t cls = classOf(units);
            std::lock_guard lock(m_mutex);
            if (void* memory = takeFromClass(cls)) return memory;
        }
        m_fallbacks.fetch_add(1, std::memory_order_relaxed);
        return heapAllocate(size, alignment);
    }

    void release(void* memory) {
        if (!memory) return;
        if (!owns(memory)) {
            heapRelease(memory);
            return;
        }
        auto* bytes = static_cast<unsigned char*>(memory);
        auto* header = reinterpret_cast<Header*>(bytes - kUnit);
        assert(header->magic == kMagic && header->cls < kClasses);
        std::lock_guard lock(m_mutex);
        const std::size_t cls = header->cls;
        auto* free = reinterpret_cast<FreeBlock*>(header);
        free->next = m_free[cls];
        m_free[cls] = free;
        // Only the link stays readable; a use after free of the rest is caught in the test build.
        BRICKLOFT_ARENA_POISON(bytes - kUnit + sizeof(FreeBlock), unitsOf(cls) * kUnit - sizeof(FreeBlock));
    }

    bool owns(const void* memory) const {
        const auto* bytes = static_cast<const unsigned char*>(memory);
        return m_block && bytes >= m_block + kUnit && bytes < m_block + m_end;
    }

    std::uint64_t fallbacks() const { return m_fallbacks.load(std::memory_order_relaxed); }

private:
    void* takeFromClass(std::size_t cls) {
        const std::size_t bytes = unitsOf(cls) * kUnit;
        unsigned char* start = nullptr;
        if (FreeBlock* free = m_free[cls]) {
            m_free[cls] = free->next;
            start = reinterpret_cast<unsigned char*>(free);
        } else if (m_block && m_end - m_used >= bytes) {
            start = m_block + m_used;
            m_used += bytes;
        } else {
            return nullptr;
        }
        BRICKLOFT_ARENA_UNPOISON(start, bytes);
        auto* header = reinterpret_cast<Header*>(start);
        *header = {static_cast<std::uint32_t>(cls), kMagic, 0};
        return start + kUnit;
    }

    unsigned char* m_block;
    std::size_t m_end = 0, m_used = 0;
    std::array<FreeBlock*, kClasses> m_free{};
    std::mutex m_mutex;
    std::atomic<std::uint64_t> m_fallbacks{0};
};

/// Made once and never destroyed: Bullet may free memory during the process's exit, after statics go.
Arena& arena() {
    static Arena* instance = new Arena();
    return *instance;
}

void* bulletAllocate(std::size_t size, int alignment) {
    return arena().allocate(size, static_cast<std::size_t>(std::max(alignment, 1)));
}

void bulletRelease(void* memory) {
    arena().release(memory);
}

} // namespace

void BulletArena::install() {
    static std::once_flag once;
    std::call_once(once, [] {
        arena();
        btAlignedAllocSetCustomAligned(bulletAllocate, bulletRelease);
    });
}

std::uint64_t BulletArena::heapFallbacks() {
    return arena().fallbacks();
}

bool BulletArena::owns(const void* memory) {
    return arena().owns(memory);
}

void* BulletArena::allocate(std::size_t size, int alignment) {
    return bulletAllocate(size, alignment);
}

void BulletArena::release(void* memory) {
    bulletRelease(memory);
}

} // namespace engine
