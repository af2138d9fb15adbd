// Applies a nine-slice border to its image through an override sprite, once.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

class UIScalable : public engine::Behaviour<UIScalable> {
public:
    engine::Vec4 m_border{0}; ///< left, bottom, right, top in sprite pixels
    bool m_started = false;

    void start() override;
};
