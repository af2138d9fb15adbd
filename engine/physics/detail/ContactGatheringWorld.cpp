// Bullet's discrete dynamics world with a hook between the narrowphase and the solver.
#include "engine/physics/detail/ContactGatheringWorld.h"

#include "engine/physics/detail/ContactTracker.h"

namespace engine {
namespace {

/// Fast bodies about to hit something in one step; more only costs one allocation when first reached.
constexpr int kExpectedPredictiveContacts = 64;

} // namespace

ContactGatheringWorld::ContactGatheringWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                                             btConstraintSolver* solver,
                                             btCollisionConfiguration* configuration, ContactTracker& tracker)
    : btDiscreteDynamicsWorld(dispatcher, broadphase, solver, configuration), m_tracker(tracker) {
    m_predictiveManifolds.reserve(kExpectedPredictiveContacts);
}

void ContactGatheringWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    m_tracker.gather(*getDispatcher());
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

void ContactGatheringWorld::coastStep() {
    updateAabbs();
    computeOverlappingPairs();
    // The manifolds are left alone, as a step would find them (the last step's predicted ones may
    // name bodies destroyed since; the next step lets them go): with no dynamic body nothing touches.
    m_tracker.gatherNothingTouching();
}

void ContactGatheringWorld::createPredictiveContacts(btScalar timeStep) {
    for (int i = 0; i < m_predictiveManifolds.size(); ++i)
        m_dispatcher1->releaseManifold(m_predictiveManifolds[i]);
    m_predictiveManifolds.resize(0);
    if (m_nonStaticRigidBodies.size() > 0)
        createPredictiveContactsInternal(&m_nonStaticRigidBodies[0], m_nonStaticRigidBodies.size(), timeStep);
}

} // namespace engine
