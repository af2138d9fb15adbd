// Every event the cached-ads network publishes; subscribers fill in the ones they want.
#pragma once

#include <functional>
#include <string>

#include "engine/platform/ads/CachedAdsErrors.h"

namespace engine {

/// Raised on a thread of the network's choosing (the local network: its event thread), except the
/// should-display questions, which are asked on the thread that asked for the show and must be
/// answered at once (an empty one counts as yes). Locations are passed by name.
struct CachedAdsEvents {
    using Location = std::function<void(const std::string& location)>;
    using LocationError = std::function<void(const std::string& location, CachedAdsError error)>;
    using Question = std::function<bool(const std::string& location)>;

    std::function<void(bool started)> initialized;

    LocationError interstitialLoadFailed; ///< a cache found nothing
    /// A show that could not go on screen (nothing cached, another ad up, nowhere to show it, no
    /// connection); the cached ad stays cached.
    LocationError interstitialShowFailed;
    Location interstitialDismissed;
    Location interstitialClosed; ///< the ad has left the screen (after a click too)
    Location interstitialClicked;
    Location interstitialCached;
    Question shouldDisplayInterstitial;
    Location interstitialDisplayed;

    LocationError moreAppsLoadFailed;
    Location moreAppsDismissed;
    Location moreAppsClosed;
    Location moreAppsClicked;
    Location moreAppsCached;
    Question shouldDisplayMoreApps;
    Location moreAppsDisplayed;

    std::function<void(const std::string& location, CachedAdsClickError error)> clickRecordFailed;

    LocationError rewardedVideoLoadFailed; ///< a cache found nothing
    LocationError rewardedVideoShowFailed; ///< as interstitialShowFailed
    Location rewardedVideoDismissed;
    Location rewardedVideoClosed; ///< the video has left the screen (after completion or a click too)
    Location rewardedVideoClicked;
    Location rewardedVideoCached;
    Question shouldDisplayRewardedVideo;
    std::function<void(const std::string& location, int reward)> rewardedVideoCompleted; ///< before closed
    Location rewardedVideoDisplayed;

    Location inPlayCached;
    LocationError inPlayLoadFailed;
    std::function<void()> clickPausedForConfirmation;
    Location videoWillDisplay;
};

} // namespace engine
