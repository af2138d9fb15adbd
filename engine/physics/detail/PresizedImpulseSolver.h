// Bullet's sequential impulse solver with its scratch pools sized up front (internal to engine/physics).
#pragma once

#include <btBulletDynamicsCommon.h>
#include <cstddef>

namespace engine {

/// Bullet grows most of the solver's scratch arrays to exactly the size a step needs, so a scene
/// whose contact count creeps upwards reallocates every few frames. Sizing them once for the
/// scene's expected load keeps the steps of a steady scene free of allocations.
class PresizedImpulseSolver : public btSequentialImpulseConstraintSolver {
public:
    PresizedImpulseSolver(std::size_t expectedBodies, std::size_t expectedContactPairs);
};

} // namespace engine
