// A background variant's sky: the scene camera's gradient while the variant is shown.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

class BackgroundGradient : public engine::Behaviour<BackgroundGradient> {
public:
    engine::Rgba m_top{1};
    engine::Rgba m_bottom{1};

    /// Paints the main camera of this world's scene.
    void onEnable() override;
};
