// Forces the colours of the scene's two main lights and of its ambient light every frame.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class Light;
}

class LightingManager : public engine::Behaviour<LightingManager> {
public:
    engine::Ref<engine::Light> m_light01; ///< of the object tagged "LIGHT01", found when created
    engine::Ref<engine::Light> m_light02; ///< of the object tagged "LIGHT02"
    engine::Rgba m_light01Color{1};
    engine::Rgba m_light02Color{1};
    engine::Rgba m_ambientColor{0.45f, 0.45f, 0.5f, 1};

    void awake() override;
    void update() override;
};
