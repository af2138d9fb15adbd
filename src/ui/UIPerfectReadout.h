// The "PERFECT" readout of a perfect drop: it pops in with the streak's count and grows with it.
#pragma once

#include <string>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class CanvasGroup;
class UiText;
} // namespace engine
class UIScalePop;

/// On a holder node with a canvas group; the label (with its pop) is below it. Show(n) writes
/// "PERFECT" for the first perfect drop of a streak and "PERFECT xN" from the second on, makes the
/// holder a little larger and warmer with every drop up to a cap, pops the label, holds it, then
/// fades it out. Hide() takes it away at once (a cut ends the streak).
class UIPerfectReadout : public engine::Behaviour<UIPerfectReadout> {
public:
    engine::Ref<engine::UiText> m_label;
    engine::Ref<UIScalePop> m_pop;
    engine::Ref<engine::CanvasGroup> m_group;
    float m_fHoldSeconds = 0.7f;  ///< fully shown after a drop
    float m_fFadeSeconds = 0.35f; ///< then fading out
    float m_fGrowthPerDrop = 0.08f;
    float m_fMaxGrowth = 0.4f; ///< the holder is at most this much larger than authored
    engine::Rgba m_firstColor{1, 1, 1, 1};
    engine::Rgba m_hotColor{1.0f, 0.80f, 0.26f, 1}; ///< reached where the growth is capped

    void awake() override;
    void update() override;

    void Show(int streak);
    void Hide();
    bool Showing() const;
    /// The text for a streak of `streak` perfect drops.
    static std::string TextFor(int streak);
    /// The holder's scale factor for a streak of `streak` (1 for the first drop).
    float GrowthFor(int streak) const;

private:
    engine::Vec3 m_vOrgScale{1};
    float m_fTimer = 1e9f;
};
