// A sprite that fades out, a hundredth of its opacity per frame, and then removes itself.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class MeshRenderer;
}

/// The sprite is the node's mesh renderer (a flat quad); its material colour's alpha is animated.
class ObjExplosion : public engine::Behaviour<ObjExplosion> {
public:
    engine::Ref<engine::MeshRenderer> m_renderer;
    engine::Rgba m_color{1};

    void awake() override;
    void update() override;
    /// Full opacity again, at `position` (world).
    void Explosion(const engine::Vec3& position);

private:
    void ApplyColor();
};
