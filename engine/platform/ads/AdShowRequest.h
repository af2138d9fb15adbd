// What a network asks the screen to present when it shows a full-screen ad.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/ads/AdCreative.h"

namespace engine {

enum class AdFormat { Interstitial, RewardedVideo };

/// Everything the full-screen ad page needs to draw and run one ad.
struct AdShowRequest {
    AdFormat format = AdFormat::Interstitial;
    std::string network;   ///< the serving network, shown in small print
    std::string placement; ///< ad unit or location the ad was shown at
    std::string headline = "Advertisement";
    float durationSeconds = 5.0f;               ///< game time until the ad has been watched to the end
    float closeButtonAfterSeconds = 0.0f;       ///< the close button appears once this has passed
    std::string rewardText;                     ///< rewarded videos: what watching to the end earns
    std::shared_ptr<const AdCreative> creative; ///< may be empty: then the ad has no link to open
};

} // namespace engine
