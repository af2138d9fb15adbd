// A background variant's sky: the scene camera's gradient while the variant is shown.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

namespace engine {
class World;
}

class BackgroundGradient : public engine::Behaviour<BackgroundGradient> {
public:
    engine::Rgba m_top{1};
    engine::Rgba m_bottom{1};

    /// Paints the main camera of this world's scene.
    void onEnable() override;
    /// Gives the main camera of `world` the gradient `top` to `bottom` (nothing without one).
    static void Paint(engine::World& world, engine::Rgba top, engine::Rgba bottom);
};
