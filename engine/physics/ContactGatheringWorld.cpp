// Bullet's discrete dynamics world with a hook between the narrowphase and the solver.
#include "engine/physics/ContactGatheringWorld.h"

#include "engine/physics/ContactTracker.h"

namespace engine {

ContactGatheringWorld::ContactGatheringWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                             btConstraintSolver* solver,
                                             btCollisionConfiguration* configuration, ContactTracker& tracker)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), m_tracker(tracker) {}

void ContactGatheringWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    m_tracker.gather(*getDispatcher());
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

} // namespace engine
