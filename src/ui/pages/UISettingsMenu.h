// A simple settings page that closes with its back button, its backdrop or the back key.
#pragma once

#include "ui/UIPage.h"

/// Nothing in the game navigates here; the UI template may link it.
class UISettingsMenu : public engine::Behaviour<UISettingsMenu, UIPage> {
public:
    void update() override;
    void OnButtonClicked(engine::Button* button) override;

private:
    void Close();
};
