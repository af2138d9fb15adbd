// CoinReward: placing a fresh coin and drawing its burst direction.
#include "game/CoinReward.h"

#include "engine/math/VectorMath.h"
#include "engine/runtime/Random.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/RectTransform.h"

void CoinReward::SpawnCoin(const engine::Vec3& position, int number) {
    engine::SceneNode* n = node();
    if (auto* rt = getComponent<engine::RectTransform>()) {
        rt->setAnchoredPosition({position.x, position.y});
        const engine::Vec3 at = n->localPosition();
        n->setLocalPosition({at.x, at.y, position.z});
    } else {
        n->setLocalPosition(position);
    }

    // The range is not symmetric on purpose: bursts lean up and to the right.
    const float x = engine::Random::range(-1.0f, 2.0f);
    const float y = engine::Random::range(-1.0f, 2.0f);
    const float s = engine::Random::range(50.0f, 100.0f);
    const engine::Vec3 d(x, y, 0);
    const float length = engine::length(d);
    // Both draws at 0 have no direction; straight up keeps the coin visible.
    m_vVel = (length > 1e-6f ? d / length : engine::Vec3(0, 1, 0)) * s;

    m_nValue = number;
    m_fStateTimer = 0;
    m_vStartPos = n->position();
    m_bStarted = false;
}
