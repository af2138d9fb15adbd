// Test double of the cached-ads network: records calls, caches only when told, raises on demand.
#pragma once

#include <map>
#include <memory>
#include <mutex>
#include <string>

#include "engine/platform/ads/CachedAdsSdk.h"

namespace engine {

/// Nothing happens by itself. The test sets what is cached and raises events through events()
/// (on any thread; subscribers run on the calling thread). Shows only count: the test raises the
/// events a real network would; with setDisplaysOnShow, a show of a cached ad raises its displayed
/// event at once and one of an empty location its NoAdFound show failure.
class ManualCachedAds : public CachedAdsSdk {
public:
    struct Calls {
        int cacheInterstitial = 0;
        int showInterstitial = 0;
        int cacheRewardedVideo = 0;
        int showRewardedVideo = 0;
    };

    void setEvents(std::shared_ptr<const CachedAdsEvents> events) override;
    void setAutoCacheAds(bool autoCache) override;
    bool autoCacheAds() const override;

    bool hasInterstitial(std::string_view location) const override;
    void cacheInterstitial(std::string_view location) override;
    void showInterstitial(std::string_view location) override;

    bool hasRewardedVideo(std::string_view location) const override;
    void cacheRewardedVideo(std::string_view location) override;
    void showRewardedVideo(std::string_view location) override;

    // --- what the test controls ---------------------------------------------------------------
    void setInterstitialCached(std::string_view location, bool cached);
    void setRewardedVideoCached(std::string_view location, bool cached);
    void setDisplaysOnShow(bool displays);
    /// The current subscribers (null before setEvents): call any event on them.
    std::shared_ptr<const CachedAdsEvents> events() const;

    // --- what the test reads ------------------------------------------------------------------
    Calls calls(std::string_view location) const;
    int autoCacheCalls() const;

private:
    struct State {
        bool interstitial = false;
        bool rewardedVideo = false;
        Calls calls;
    };
    State& state(std::string_view location);

    mutable std::mutex m_mutex;
    std::shared_ptr<const CachedAdsEvents> m_events;
    std::map<std::string, State, std::less<>> m_locations;
    bool m_autoCache = false;
    bool m_displaysOnShow = false;
    int m_autoCacheCalls = 0;
};

} // namespace engine
