// Bullet's memory served from one block reserved up front, so its arrays growing mid-step stay off the heap.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

/// Every allocation Bullet makes (its objects and the arrays inside them) goes through
/// btAlignedAlloc. Left to itself that is malloc, so a contact list reaching a new high in the middle of a
/// step is a heap allocation on the frame thread. The arena answers those calls instead: blocks of a
/// few size classes (a quarter of a doubling apart) cut from one block reserved at the first world and
/// recycled through a free list per class. Only when the block is used up, for a request past the
/// largest class or for an alignment above 16 does it fall back to the heap, in Bullet's own format,
/// so memory Bullet took before the arena was installed is still given back correctly.
///
/// Untouched pages of the block cost no memory. Calls are serialised by a lock: any thread may step a
/// world of its own.
class BulletArena {
public:
    /// Makes Bullet allocate from the arena from now on; the first call reserves the block, later
    /// ones do nothing. Call it before any Bullet object exists (PhysicsWorld does, first thing).
    static void install();

    /// Allocations that went to the heap since the process started (a benchmark counts them).
    static std::uint64_t heapFallbacks();

    /// Whether `memory` lies in the reserved block (for the tests).
    static bool owns(const void* memory);

    /// The entry points Bullet calls (exposed for the tests).
    static void* allocate(std::size_t size, int alignment);
    static void release(void* memory);
};

} // namespace engine
