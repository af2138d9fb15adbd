// One frame-tagged entry of a replay: an input event, the frame's platform time, a hold, a screen
// size or a digest of the game's state.
#pragma once

#include <cstdint>

#include "engine/runtime/InputEvent.h"

namespace engine {

struct ReplayRecord {
    enum class Kind : std::uint8_t {
        Input,  ///< an event the platform (or a test, between frames) gave Input for this frame
        Delta,  ///< the platform's seconds for this frame, when not the file's fixed step
        Held,   ///< the platform held the game this frame (window away)
        Screen, ///< the screen's size from this frame on
        Digest, ///< the game's state at the end of this frame
    };

    std::uint64_t frame = 0; ///< 1 for the first frame of the session
    Kind kind = Kind::Input;
    InputEvent input;         ///< Input
    float delta = 0.0f;       ///< Delta
    int width = 0;            ///< Screen
    int height = 0;           ///< Screen
    std::uint64_t digest = 0; ///< Digest

    bool operator==(const ReplayRecord&) const = default;
};

} // namespace engine
