// Bullet's discrete dynamics world with a hook between the narrowphase and the solver (internal).
#pragma once

#include <btBulletDynamicsCommon.h>

namespace engine {

class ContactTracker;

/// Runs the tracker's gather at the one point of an internal step where the step's contacts are
/// known and the bodies still move as they did before the impact.
class ContactGatheringWorld : public btDiscreteDynamicsWorld {
public:
    ContactGatheringWorld(btDispatcher* dispatcher, btBroadphaseInterface* broadphase,
                          btConstraintSolver* solver, btCollisionConfiguration* configuration,
                          ContactTracker& tracker);

    /// A step without the dynamics (PhysicsWorld's coasting, no dynamic body): the broadphase
    /// follows the moves and the tracker learns that nothing touches.
    void coastStep();

protected:
    void solveConstraints(btContactSolverInfo& solverInfo) override;
    /// As Bullet's, but keeps the predictive-contact list's memory from step to step (Bullet frees it
    /// every step, so any step with a fast body about to hit something would allocate).
    void createPredictiveContacts(btScalar timeStep) override;

private:
    ContactTracker& m_tracker;
};

} // namespace engine
