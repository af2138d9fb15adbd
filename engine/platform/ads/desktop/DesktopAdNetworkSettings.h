// Tuning of the local ad networks: how fast and how often they fill, how long their ads run.
#pragma once

#include <cstdint>
#include <string>

namespace engine {

struct DesktopAdNetworkSettings {
    float minLoadSeconds =
        0.5f; ///< a load completes after a delay drawn from this range (seconds on the network's clock)
    float maxLoadSeconds = 1.5f;
    float fillRate = 1.0f;  ///< chance that a load finds an ad (0: every load fails with no fill)
    bool online = true;     ///< false: every load fails as if the network were unreachable
    std::uint32_t seed = 1; ///< seeds the fill draws and the delays

    float interstitialSeconds = 5.0f;           ///< game time an interstitial runs
    float interstitialCloseAfterSeconds = 2.0f; ///< when its close button appears
    float rewardedSeconds = 15.0f;              ///< game time a rewarded video must run to earn
    float rewardedCloseAfterSeconds = 0.0f;     ///< closing early forfeits the reward
    std::string rewardType = "coins";           ///< what the network says a video earns
    double rewardAmount = 1.0;
};

} // namespace engine
