// Bullet's collision dispatcher with room for the expected manifolds from the start.
#include "engine/physics/detail/PresizedDispatcher.h"

namespace engine {

PresizedDispatcher::PresizedDispatcher(btCollisionConfiguration* configuration,
                                       std::size_t expectedContactPairs)
    : btCollisionDispatcher(configuration) {
    m_manifoldsPtr.reserve(static_cast<int>(expectedContactPairs));
}

} // namespace engine
