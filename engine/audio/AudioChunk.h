// A sound as the device plays it: signed 16-bit frames at the device's rate and in its layout.
#pragma once

#include <cstdint>

namespace engine {

/// A view: whoever made the chunk owns its samples and keeps them while a channel plays it.
struct AudioChunk {
    const std::uint8_t* bytes = nullptr;
    std::uint32_t size = 0; ///< in bytes, whole frames
};

} // namespace engine
