// A banner of the local mobile-ads network.
#pragma once

#include "engine/platform/ads/AdBannerView.h"
#include "engine/platform/ads/MobileBannerAd.h"
#include "engine/platform/ads/desktop/DesktopMobileAd.h"

namespace engine {

/// Loads like any local ad; once loaded it is on screen until hidden or destroyed. The network
/// answers the UI's banner question from visible() and view().
class DesktopMobileBannerAd : public MobileBannerAd, public DesktopMobileAd {
public:
    DesktopMobileBannerAd(std::weak_ptr<DesktopAdServer> server, std::string adUnitId, MobileAdSize size,
                          MobileAdPosition position);

    void setEvents(std::shared_ptr<const MobileAdEvents> events) override {
        replaceEvents(std::move(events));
    }
    void load(const MobileAdRequest& request) override;
    void show() override;
    void hide() override;
    void setPosition(MobileAdPosition position) override;
    void destroy() override { slot().destroy(); }

    bool visible() const;
    MobileAdPosition position() const;
    MobileAdSize size() const { return m_size; }
    /// What the strip shows and where, on a screen of `screen` pixels (valid while visible()).
    AdBannerView view(Vec2 screen) const;

private:
    const MobileAdSize m_size;
    mutable std::mutex m_viewMutex;
    MobileAdPosition m_position;
    bool m_hidden = false;
};

} // namespace engine
