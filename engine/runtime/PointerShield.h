// Something the platform draws over the game (an ad network's banner view) that takes the presses
// landing on it, as a phone's native view takes its touches before the game's surface sees them.
#pragma once

#include "engine/math/Types.h"

namespace engine {

/// Installed on Input (one at a time). A press (mouse button or touch) that begins on it reaches
/// neither the game nor its UI, and nor do the moves and the release of that press.
class PointerShield {
public:
    virtual ~PointerShield() = default;
    /// Whether a press at `position` (pixels, origin at the lower left) lands on it. Asked while
    /// Input applies a frame's events, so it answers from what was on screen last frame.
    virtual bool covers(Vec2 position) const = 0;
    /// It took a press at `position`.
    virtual void take(Vec2 position) = 0;
};

} // namespace engine
