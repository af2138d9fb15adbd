// The game's rate prompt, shown instead of the lose page every so many runs.
#pragma once

#include "engine/scene/Ref.h"
#include "ui/UIPage.h"

/// Every way out (its buttons, the backdrop, the back key) leads to the lose page. Choosing to
/// rate opens the store page, stops future prompts and skips the interstitial of the lose page
/// that opens next.
class UIRateMenu : public engine::Behaviour<UIRateMenu, UIPage> {
public:
    static inline engine::Ref<UIRateMenu> instance;

    void awake() override;
    void update() override;
    void OnButtonClicked(engine::Button* button) override;

private:
    void GoToLoseMenu();
};
