// Bullet's collision dispatcher with its list of contact manifolds sized up front (internal to
// engine/physics).
#pragma once

#include <btBulletCollisionCommon.h>
#include <cstddef>

namespace engine {

/// The dispatcher's manifold list grows by doubling as bodies first touch in larger numbers; room
/// for the scene's expected contact pairs keeps those steps free of allocations.
class PresizedDispatcher : public btCollisionDispatcher {
public:
    PresizedDispatcher(btCollisionConfiguration* configuration, std::size_t expectedContactPairs);
};

} // namespace engine
