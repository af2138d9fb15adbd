// A short scale pulse on a UI element: it jumps up in size and eases back to its own scale.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

/// Authored on a label or icon in a template; Play() starts the pulse from the top again.
class UIScalePop : public engine::Behaviour<UIScalePop> {
public:
    float m_fAmplitude = 0.35f; ///< extra size at the start of the pulse (0.35: 135 %)
    float m_fDuration = 0.3f;   ///< seconds back to the element's own scale

    void awake() override;
    void update() override;

    void Play();
    bool IsPlaying() const { return m_fTimer < m_fDuration; }
    /// The scale factor the pulse gives at `t` seconds: 1 + amplitude at 0, 1 from the duration on.
    float FactorAt(float t) const;

private:
    engine::Vec3 m_vOrgScale{1};
    float m_fTimer = 1e9f;
};
