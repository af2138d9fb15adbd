// What one of the session's web requests was answered, and in which frame: a replay plays the
// answers back instead of asking anyone.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/net/WebResponse.h"

namespace engine {

struct ReplayAnswer {
    std::uint64_t frame = 0;   ///< the frame whose poll delivered it
    std::uint64_t request = 0; ///< the session's requests counted from 0, in the order they were made
    WebResult result = WebResult::Failed; ///< Success or Failed (Cancelled ones are never delivered)
    long status = 0;                      ///< the HTTP status (0 for none)
    std::vector<std::uint8_t> bytes;      ///< the body

    bool operator==(const ReplayAnswer&) const = default;
};

} // namespace engine
