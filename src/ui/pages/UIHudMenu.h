// The page shown during a run: the score, popping whenever it changes.
#pragma once

#include "engine/scene/Ref.h"
#include "ui/UIPage.h"

namespace engine {
class UiText;
}
class UIPerfectReadout;
class UIScalePop;

/// Its enabled state is also how the rest of the game knows a run is being played (the HUD's
/// rescue button slides in only then).
class UIHudMenu : public engine::Behaviour<UIHudMenu, UIPage> {
public:
    static inline engine::Ref<UIHudMenu> instance;

    int m_score = 0;                           ///< the score shown
    engine::Ref<engine::UiText> m_scoreText;   ///< the score label
    engine::Ref<engine::UiText> m_scoreShadow; ///< its drop shadow, same text (optional)
    engine::Ref<UIScalePop> m_scorePop;        ///< the label's pop, authored in the template
    engine::Ref<UIPerfectReadout> m_perfect;   ///< "PERFECT" and the streak under the score (optional)
    int m_combo = 0;                           ///< the run's perfect streak as last shown

    void awake() override;
    /// Every navigation to the page: the score starts at 0 again and the banner is asked for.
    void onEnable() override;
    void update() override;

private:
    void ShowScore();
    /// A longer streak shows the readout again; a cut takes it away.
    void FollowStreak(int combo);
};
