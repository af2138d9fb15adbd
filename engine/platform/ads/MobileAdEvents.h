// The events one mobile-ads object raises; subscribers fill in the ones they want.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/ads/MobileAdTypes.h"

namespace engine {

/// Raised on a thread of the network's choosing (the local network uses its event thread), in the
/// order they happen. Handlers must hand anything that touches game state to the main thread.
struct MobileAdEvents {
    std::function<void()> loaded;
    std::function<void(const std::string& message)> failedToLoad;
    std::function<void()> opening;
    /// A loaded interstitial or video that could not be put on screen (another ad is up, nowhere
    /// to show it, no connection). The ad stays loaded; nothing else follows for that show.
    std::function<void(const std::string& message)> failedToShow;
    std::function<void()> started;                              ///< rewarded videos only
    std::function<void(const MobileAdReward& reward)> rewarded; ///< rewarded videos only
    std::function<void()> closed;
    std::function<void()> leftApplication;
};

} // namespace engine
