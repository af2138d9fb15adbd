// An interstitial of the local mobile-ads network, shown through the ad presenter.
#pragma once

#include "engine/platform/ads/MobileInterstitialAd.h"
#include "engine/platform/ads/desktop/DesktopMobileAd.h"

namespace engine {

/// Show raises opening, then, when the presenter is done, left application (if the viewer
/// tapped the ad) and closed. A shown interstitial is used up; load it again for another.
class DesktopMobileInterstitialAd : public MobileInterstitialAd, public DesktopMobileAd {
public:
    using DesktopMobileAd::DesktopMobileAd;

    void setEvents(std::shared_ptr<const MobileAdEvents> events) override {
        replaceEvents(std::move(events));
    }
    void load(const MobileAdRequest& request) override;
    bool isLoaded() const override { return slot().ready(); }
    void show() override;
    void destroy() override { slot().destroy(); }
};

} // namespace engine
