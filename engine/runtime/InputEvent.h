// One event of the player's hands as Input queues it: a pointer move, press or release, a key, a
// touch, a typed character.
#pragma once

#include <cstdint>

#include "engine/math/Types.h"

namespace engine {

/// F3 is the desktop's debug key (the ads test overlay).
enum class Key : std::uint8_t { Space, Back, Return, F3, Count };
enum class TouchPhase : std::uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct InputEvent {
    enum class Type : std::uint8_t { Move, Down, Up, KeyDown, KeyUp, Touch, Text } type = Type::Move;
    /// The button (Down, Up), the Key (KeyDown, KeyUp), the finger (Touch) or the typed character's
    /// code point (Text; 8 erases the one before the caret).
    int code = 0;
    Vec2 position{0}; ///< pixels, origin at the lower left (pointer and touch events)
    TouchPhase phase = TouchPhase::Began;

    bool operator==(const InputEvent&) const = default;
};

} // namespace engine
