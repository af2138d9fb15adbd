// A sound as the device plays it: signed 16-bit frames at the device's rate, in its layout or mono.
#pragma once

#include <cstdint>

namespace engine {

/// A view: whoever made the chunk owns its samples and keeps them while a channel plays it.
struct AudioChunk {
    const std::uint8_t* bytes = nullptr;
    std::uint32_t size = 0; ///< in bytes, whole frames
    /// Device channels each stored sample plays on: 1 for frames in the device's own layout, 2 for
    /// a mono sound on a stereo device (the mixer doubles it, so the clip keeps no stereo copy).
    std::uint8_t spread = 1;
};

} // namespace engine
