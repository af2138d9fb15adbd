// A page driven only by the bindings of its template: drawn at full opacity, no fade of its own.
#pragma once

#include "engine/scene/Ref.h"
#include "ui/UIPage.h"

/// Its creation hook does not run the page base's (no gathering, no initial hide, no click
/// wiring), so the template's own state and button bindings stay as authored.
class UIShareMenu : public engine::Behaviour<UIShareMenu, UIPage> {
public:
    static inline engine::Ref<UIShareMenu> instance;

    void awake() override { instance = this; }
    void update() override {}
    void onEnable() override;
};
