// The mobile-ads network: banners, interstitials and the rewarded video, by ad unit.
#pragma once

#include <memory>
#include <string_view>

#include "engine/platform/ads/MobileAdTypes.h"
#include "engine/platform/ads/MobileBannerAd.h"
#include "engine/platform/ads/MobileInterstitialAd.h"
#include "engine/platform/ads/MobileRewardedVideoAd.h"

namespace engine {

/// Calls from the main thread; the objects' events arrive on any thread. Objects stay usable (and
/// inert) if they outlive the network.
class MobileAdsSdk {
public:
    virtual ~MobileAdsSdk() = default;
    virtual void initialize(std::string_view appId) = 0;
    virtual std::shared_ptr<MobileBannerAd> createBanner(std::string_view adUnitId, MobileAdSize size,
                                                         MobileAdPosition position) = 0;
    virtual std::shared_ptr<MobileInterstitialAd> createInterstitial(std::string_view adUnitId) = 0;
    /// The same object for the whole life of the network.
    virtual std::shared_ptr<MobileRewardedVideoAd> rewardedVideo() = 0;
};

} // namespace engine
