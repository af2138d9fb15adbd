// What the run asks of the HUD above it: the rescue button's hit test and the screen-to-HUD mapping.
#pragma once

#include "engine/math/Types.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

/// The HUD (presentation/Hud) shows the run and so builds on it; the run reaches the HUD only through
/// this base, which the HUD publishes in `instance` when it is created.
class HudLink : public engine::Component {
public:
    static inline engine::Ref<HudLink> instance;

    /// `s` in pixels, origin at the lower left: does it lie on the rescue button?
    virtual bool IsInClickZone(const engine::Vec3& s) const = 0;
    /// `s` in pixels from the screen centre, to a HUD position (HUD units from its centre).
    virtual engine::Vec3 GetPosFromScreenPos(const engine::Vec3& s) const = 0;
};
