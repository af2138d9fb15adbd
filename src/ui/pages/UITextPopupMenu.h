// The one-line text popup over the game ("Gain Size"); its page and animation arrive with the menus.
#pragma once

#include <string>

#include "engine/scene/Component.h"

/// Virtual so tests can read what the game shows.
class UITextPopupMenu : public engine::Behaviour<UITextPopupMenu> {
public:
    static inline engine::Ref<UITextPopupMenu> instance;

    void awake() override { instance = this; }

    virtual void ShowText(const std::string& sText, bool dontHide);
};
