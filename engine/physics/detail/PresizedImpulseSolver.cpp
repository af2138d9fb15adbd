// Bullet's sequential impulse solver with its scratch pools sized up front.
#include "engine/physics/detail/PresizedImpulseSolver.h"

namespace engine {
namespace {

/// A box-box manifold holds up to four points; each point is one contact row and one friction row
/// (two with two friction directions).
constexpr int kPointsPerPair = 4;
constexpr int kFrictionRowsPerPoint = 2;

} // namespace

PresizedImpulseSolver::PresizedImpulseSolver(std::size_t expectedBodies, std::size_t expectedContactPairs) {
    const int bodies = static_cast<int>(expectedBodies) + 1;
    const int points = static_cast<int>(expectedContactPairs) * kPointsPerPair;
    m_tmpSolverBodyPool.reserve(bodies);
    m_tmpSolverContactConstraintPool.reserve(points);
    m_tmpSolverContactFrictionConstraintPool.reserve(points * kFrictionRowsPerPoint);
    m_orderTmpConstraintPool.reserve(points * 2);
    m_orderFrictionConstraintPool.reserve(points * kFrictionRowsPerPoint);
}

} // namespace engine
