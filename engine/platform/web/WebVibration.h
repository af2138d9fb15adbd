// Haptics in the browser: the phone's motor through navigator.vibrate.
#pragma once

#include "engine/platform/Haptics.h"

namespace engine {

/// Browsers without a motor, or that vibrate only after the player has touched the page, ignore
/// the pulse; nothing fails. The motor knows no strength: a pulse is its length.
class WebVibration : public Haptics {
public:
    void pulse(float strength, int milliseconds) override;
};

} // namespace engine
