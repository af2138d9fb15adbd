// Bullet's pair cache with room for the expected pairs from the start.
#include "engine/physics/detail/PresizedPairCache.h"

namespace engine {

PresizedPairCache::PresizedPairCache(std::size_t expectedPairs) {
    // The cache hashes a pair by masking with its array's capacity, with hash tables as long as that
    // capacity: the room is a power of two and the tables match it, as Bullet's own growth leaves
    // them (the cache is empty, so there is nothing to rehash).
    int room = 2;
    while (static_cast<std::size_t>(room) < expectedPairs)
        room *= 2;
    getOverlappingPairArray().reserve(room);
    m_hashTable.resize(room);
    m_next.resize(room);
    for (int i = 0; i < room; ++i) {
        m_hashTable[i] = BT_NULL_PAIR;
        m_next[i] = BT_NULL_PAIR;
    }
}

} // namespace engine
