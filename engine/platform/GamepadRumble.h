// Haptics on the desktop: every plugged-in gamepad that has motors rumbles.
#pragma once

#include "engine/platform/Gamepads.h"
#include "engine/platform/Haptics.h"

namespace engine {

/// `gamepads` (the window backend's) must outlive it. Without a gamepad, or with one without
/// motors, a pulse does nothing.
class GamepadRumble : public Haptics {
public:
    explicit GamepadRumble(const Gamepads& gamepads) : m_gamepads(gamepads) {}
    void pulse(float strength, int milliseconds) override;

private:
    const Gamepads& m_gamepads;
};

} // namespace engine
