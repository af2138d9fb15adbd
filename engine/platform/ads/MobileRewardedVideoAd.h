// The mobile-ads network's one rewarded-video object, shared by the whole process.
#pragma once

#include <memory>
#include <string_view>

#include "engine/platform/ads/MobileAdEvents.h"
#include "engine/platform/ads/MobileAdRequest.h"

namespace engine {

/// Calls from the main thread. A watched video raises rewarded before closed.
class MobileRewardedVideoAd {
public:
    virtual ~MobileRewardedVideoAd() = default;
    /// Replaces the subscribers (all seven events).
    virtual void setEvents(std::shared_ptr<const MobileAdEvents> events) = 0;
    virtual void load(const MobileAdRequest& request, std::string_view adUnitId) = 0;
    virtual bool isLoaded() const = 0;
    /// Shows the loaded video; does nothing when none is loaded. Every show of a loaded video ends in
    /// opening (and later closed) or in failedToShow.
    virtual void show() = 0;
};

} // namespace engine
