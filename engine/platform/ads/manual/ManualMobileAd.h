// Test double of a mobile-ads object (any format): records calls, raises events on demand.
#pragma once

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/platform/ads/MobileBannerAd.h"
#include "engine/platform/ads/MobileInterstitialAd.h"
#include "engine/platform/ads/MobileRewardedVideoAd.h"

namespace engine {

/// Nothing happens by itself: a load only counts, and the test decides when the ad is loaded and
/// which events arrive. raise* invoke the subscribers at once on the calling thread, so a test can
/// raise from a thread of its own to play a network that reports off the main thread. With
/// setOpensOnShow, a show of a loaded ad raises opening at once, as a screen that takes every ad.
class ManualMobileAd : public MobileBannerAd, public MobileInterstitialAd, public MobileRewardedVideoAd {
public:
    explicit ManualMobileAd(std::string adUnitId = {}) : m_adUnitId(std::move(adUnitId)) {}

    void setEvents(std::shared_ptr<const MobileAdEvents> events) override;
    void load(const MobileAdRequest& request) override;
    void load(const MobileAdRequest& request, std::string_view adUnitId) override;
    bool isLoaded() const override;
    void show() override;
    void hide() override;
    void setPosition(MobileAdPosition position) override;
    void destroy() override;

    // --- what the test controls ---------------------------------------------------------------
    void setLoaded(bool loaded);
    void setOpensOnShow(bool opens);
    void raiseLoaded();
    void raiseFailedToLoad(const std::string& message);
    void raiseOpening();
    void raiseFailedToShow(const std::string& message);
    void raiseStarted();
    void raiseRewarded(const MobileAdReward& reward);
    void raiseClosed();
    void raiseLeftApplication();

    // --- what the test reads ------------------------------------------------------------------
    std::string adUnitId() const;
    int loadCount() const;
    int showCount() const;
    int hideCount() const;
    bool destroyed() const;
    bool subscribed() const;
    MobileAdPosition position() const;
    MobileAdRequest lastRequest() const;
    /// Units passed to the rewarded-video loads, in order.
    std::vector<std::string> loadedUnits() const;

private:
    std::shared_ptr<const MobileAdEvents> events() const;

    mutable std::mutex m_mutex;
    std::shared_ptr<const MobileAdEvents> m_events;
    std::string m_adUnitId;
    std::vector<std::string> m_loadedUnits;
    MobileAdRequest m_lastRequest;
    MobileAdPosition m_position = MobileAdPosition::Bottom;
    int m_loads = 0;
    int m_shows = 0;
    int m_hides = 0;
    bool m_loaded = false;
    bool m_destroyed = false;
    bool m_opensOnShow = false;
};

} // namespace engine
