// A decorative glow: spins slowly and breathes in opacity and size.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class UiImage;
}

class GlowEffect : public engine::Behaviour<GlowEffect> {
public:
    engine::Ref<engine::UiImage> m_image;
    engine::Vec3 m_orgScale{1, 1, 1};
    engine::Rgba m_glowCol{1, 1, 1, 1};

    void awake() override;
    void update() override;
};
