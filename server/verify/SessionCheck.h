// What a submitted session must be before it is worth playing again.
#pragma once

#include <string>

#include "verify/VerifyResult.h"

namespace engine {
class ReplayFile;
}

namespace server {

class SessionCheck {
public:
    /// Why the session cannot prove a score, or "" when it may be played: recorded by this build,
    /// no longer than the limits allow, played by a person (unless bot sessions are accepted), at
    /// the game's own pace. What the session fetched (remote configuration, the promotion) it
    /// brings itself: the replay answers the game's requests, and nothing is fetched or opened.
    static std::string problem(const engine::ReplayFile& file, const VerifyLimits& limits);
};

} // namespace server
