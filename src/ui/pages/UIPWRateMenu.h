// A general rate page with the rate prompt's buttons that only closes itself.
#pragma once

#include "engine/scene/Ref.h"
#include "ui/UIPage.h"

class UIPWRateMenu : public engine::Behaviour<UIPWRateMenu, UIPage> {
public:
    static inline engine::Ref<UIPWRateMenu> instance;

    void awake() override;
    void update() override;
    void OnButtonClicked(engine::Button* button) override;

private:
    void Close();
};
