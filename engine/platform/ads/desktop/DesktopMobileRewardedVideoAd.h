// The local mobile-ads network's rewarded video, shown through the ad presenter.
#pragma once

#include "engine/platform/ads/MobileRewardedVideoAd.h"
#include "engine/platform/ads/desktop/DesktopMobileAd.h"

namespace engine {

/// Show raises opening and started; when the presenter is done, rewarded (only if watched to the
/// end), left application (if tapped) and closed, in that order.
class DesktopMobileRewardedVideoAd : public MobileRewardedVideoAd, public DesktopMobileAd {
public:
    explicit DesktopMobileRewardedVideoAd(std::weak_ptr<DesktopAdServer> server);

    void setEvents(std::shared_ptr<const MobileAdEvents> events) override {
        replaceEvents(std::move(events));
    }
    void load(const MobileAdRequest& request, std::string_view adUnitId) override;
    bool isLoaded() const override { return slot().ready(); }
    void show() override;
};

} // namespace engine
