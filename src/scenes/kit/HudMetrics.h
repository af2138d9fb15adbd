// Where the HUD canvas puts its pieces, for the page templates that keep clear of them.
#pragma once

#include "engine/math/Types.h"

struct HudMetrics {
    /// The coin counter's pill and its distance from the top-left corner of the safe area (HUD
    /// units): pages that show coins keep this corner free.
    static constexpr engine::Vec2 COUNTER_SIZE{240, 72};
    static constexpr float COUNTER_MARGIN = 24;
    /// How far past its own width a hidden element slides beyond the screen's edge: more than any
    /// phone's safe-area inset, so nothing of it shows.
    static constexpr float HIDDEN_CLEARANCE = 240;
};
