// A full-screen interstitial of the mobile-ads network: loaded once, shown once.
#pragma once

#include <memory>

#include "engine/platform/ads/MobileAdEvents.h"
#include "engine/platform/ads/MobileAdRequest.h"

namespace engine {

/// Calls from the main thread.
class MobileInterstitialAd {
public:
    virtual ~MobileInterstitialAd() = default;
    /// Replaces the subscribers (loaded, failed to load, opening, closed, left application).
    virtual void setEvents(std::shared_ptr<const MobileAdEvents> events) = 0;
    virtual void load(const MobileAdRequest& request) = 0;
    virtual bool isLoaded() const = 0;
    /// Shows the loaded ad; does nothing when none is loaded. Every show of a loaded ad ends in
    /// opening (and later closed) or in failedToShow.
    virtual void show() = 0;
    /// Removes the ad for good; it raises nothing afterwards.
    virtual void destroy() = 0;
};

} // namespace engine
