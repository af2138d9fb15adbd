// What counts as the player's one-tap input in a frame.
#pragma once

#include "engine/math/Types.h"

/// A tap is the primary pointer going down during this frame: the first touch beginning or the
/// left mouse button pressed. While a finger is down nothing else taps: a second finger never
/// drops a second tile. On desktop the space key counts too; it has no screen position.
class TapInput {
public:
    struct Tap {
        bool happened = false;
        bool hasPosition = false;
        engine::Vec2 position{0}; ///< pixels, origin at the lower left, when hasPosition
    };

    static Tap ThisFrame();
};
