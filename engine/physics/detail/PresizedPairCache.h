// Bullet's hashed overlapping-pair cache with its pair array and hash tables sized up front (internal
// to engine/physics).
#pragma once

#include <btBulletCollisionCommon.h>
#include <cstddef>

namespace engine {

/// Bullet's pair cache starts with room for two pairs and doubles its array and its hash tables
/// whenever the pairs reach a new high, so the first pile of rubble on a tower allocates mid-step.
/// Room for the scene's expected pairs from the start keeps those steps free of allocations.
class PresizedPairCache : public btHashedOverlappingPairCache {
public:
    explicit PresizedPairCache(std::size_t expectedPairs);
};

} // namespace engine
