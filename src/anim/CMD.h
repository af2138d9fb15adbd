// The kinds of command a skeleton-animation state runs.
#pragma once

#include <cstdint>

namespace PW {

enum CMD : std::int32_t {
    INVALID = -1,
    ANIM = 0,         ///< play an animation for a random time, or once
    ANIM_RANDDOM = 1, ///< continue with one of up to five commands, chosen at random
    ANIM_LAST = 2,    ///< play a final animation; the state ends
    STATE_NEXTTO = 3, ///< hand over to another state
};

} // namespace PW
