// A banner of the mobile-ads network.
#pragma once

#include <memory>

#include "engine/platform/ads/MobileAdEvents.h"
#include "engine/platform/ads/MobileAdRequest.h"
#include "engine/platform/ads/MobileAdTypes.h"

namespace engine {

/// Calls from the main thread. A banner is shown as soon as it loads unless hidden.
class MobileBannerAd {
public:
    virtual ~MobileBannerAd() = default;
    /// Replaces the subscribers (loaded, failed to load, opening, closed, left application).
    virtual void setEvents(std::shared_ptr<const MobileAdEvents> events) = 0;
    virtual void load(const MobileAdRequest& request) = 0;
    virtual void show() = 0;
    virtual void hide() = 0;
    virtual void setPosition(MobileAdPosition position) = 0;
    /// Removes the banner for good; it raises nothing afterwards.
    virtual void destroy() = 0;
};

} // namespace engine
