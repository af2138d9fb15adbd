// Hud: no rescue button yet, and HUD units equal to pixels.
#include "presentation/Hud.h"

bool Hud::IsInClickZone(const engine::Vec3&) const {
    return false;
}

engine::Vec3 Hud::GetPosFromScreenPos(const engine::Vec3& s) const {
    return s;
}
