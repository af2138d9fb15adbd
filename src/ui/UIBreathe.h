// A slow, endless swell of a UI element's size: draws the eye to a prompt without flashing.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

class UIBreathe : public engine::Behaviour<UIBreathe> {
public:
    float m_fAmplitude = 0.04f; ///< extra size at the top of a breath (0.04: 104 %)
    float m_fPeriod = 1.6f;     ///< seconds per breath

    void awake() override;
    void update() override;

private:
    engine::Vec3 m_vOrgScale{1};
    float m_fTimer = 0;
};
