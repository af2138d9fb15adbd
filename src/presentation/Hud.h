// The in-game HUD's rescue button and its screen-to-HUD mapping; the canvas arrives with the HUD work.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

/// Until the HUD canvas and its rescue button exist, no tap lands on the button and HUD units are
/// taken to be pixels from the screen centre. Virtual so tests can place a button.
class Hud : public engine::Behaviour<Hud> {
public:
    static inline engine::Ref<Hud> instance;

    void awake() override { instance = this; }

    /// `s` in pixels, origin at the lower left: does it lie on the rescue button?
    virtual bool IsInClickZone(const engine::Vec3& s) const;
    /// `s` in pixels from the screen centre, to a HUD position.
    virtual engine::Vec3 GetPosFromScreenPos(const engine::Vec3& s) const;
};
