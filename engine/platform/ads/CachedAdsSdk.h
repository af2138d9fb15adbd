// The cached-ads network: interstitials and rewarded videos cached ahead at named locations.
#pragma once

#include <memory>
#include <string_view>

#include "engine/platform/ads/CachedAdsEvents.h"

namespace engine {

/// Calls from the main thread; events arrive as CachedAdsEvents says. Caching a location that is
/// already cached or caching does nothing. With auto-caching on, a location is cached again by
/// the network itself after its ad has been shown.
class CachedAdsSdk {
public:
    /// The network's predefined placement.
    static constexpr const char* kDefaultLocation = "Default";

    virtual ~CachedAdsSdk() = default;
    /// Replaces the subscribers of every event.
    virtual void setEvents(std::shared_ptr<const CachedAdsEvents> events) = 0;
    virtual void setAutoCacheAds(bool autoCache) = 0;
    virtual bool autoCacheAds() const = 0;

    virtual bool hasInterstitial(std::string_view location) const = 0;
    virtual void cacheInterstitial(std::string_view location) = 0;
    /// Shows the cached interstitial; with none cached, or when it cannot go on screen (another ad
    /// is up, nowhere to show it, no connection), the network reports a show failure with the
    /// reason. Every show ends in displayed (and later closed) or in that failure, and the shows at
    /// one location are answered in the order they were asked.
    virtual void showInterstitial(std::string_view location) = 0;

    virtual bool hasRewardedVideo(std::string_view location) const = 0;
    virtual void cacheRewardedVideo(std::string_view location) = 0;
    /// As showInterstitial.
    virtual void showRewardedVideo(std::string_view location) = 0;
};

} // namespace engine
