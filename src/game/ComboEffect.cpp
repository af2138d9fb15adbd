// ComboEffect: the fade and the spread are a function of the state timer alone.
#include "game/ComboEffect.h"

#include <algorithm>

#include "engine/render/MeshRenderer.h"
#include "engine/runtime/Time.h"
#include "engine/scene/KindTags.h"
#include "engine/scene/World.h"

void ComboEffect::SetUp(const engine::Rgba& color, float delay) {
    m_vStartScaler = node()->localScale();
    m_fStateTimer = -0.1f - delay;
    m_color = color;
}

void ComboEffect::Repeat(int times, float gap) {
    m_nRepeats = times > 0 ? times : 0;
    m_fRepeatGap = gap;
}

void ComboEffect::update() {
    if (m_fStateTimer >= 1.0f) {
        if (m_nRepeats <= 0) {
            world()->destroy(node());
            return;
        }
        // The next ring of this node was waiting all along: it goes on from where it is now.
        --m_nRepeats;
        m_fStateTimer -= m_fRepeatGap;
    }
    const float alpha = std::clamp(1.0f - m_fStateTimer, 0.0f, 1.0f);
    if (auto* renderer = engine::findTagged<engine::MeshRenderer>(*node(), engine::kind::kMeshRenderer))
        renderer->material.color = engine::Rgba(m_color.r, m_color.g, m_color.b, alpha);
    const float spread = 2.0f - alpha;
    node()->setLocalScale({spread * m_vStartScaler.x, m_vStartScaler.y, spread * m_vStartScaler.z});
    m_fStateTimer += engine::Time::deltaTime();
}
