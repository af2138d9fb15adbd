// The local cached-ads network: caches ads per location and shows them through the presenter.
#pragma once

#include <memory>
#include <string_view>

#include "engine/platform/ads/CachedAdsSdk.h"
#include "engine/platform/ads/desktop/DesktopAdNetworkSettings.h"
#include "engine/runtime/RealClock.h"

namespace engine {

class AdPresenter;
class DesktopAdServer;

/// A real network on this machine. Caching finishes after the configured delay with the
/// configured fill rate; events arrive on the network's own thread. It announces its start-up
/// (initialized) one load delay after construction, and again to subscribers set after that. The presenter
/// must outlive the network. Destruction joins the event thread.
class DesktopCachedAds : public CachedAdsSdk {
public:
    static constexpr const char* kNetworkName = "Local cached ads";

    /// `clock` times loads and events (the wall clock unless given) and must outlive the network.
    explicit DesktopCachedAds(AdPresenter& presenter, DesktopAdNetworkSettings settings = {},
                              Clock& clock = RealClock::shared());
    ~DesktopCachedAds() override;
    DesktopCachedAds(const DesktopCachedAds&) = delete;
    DesktopCachedAds& operator=(const DesktopCachedAds&) = delete;

    void setEvents(std::shared_ptr<const CachedAdsEvents> events) override;
    void setAutoCacheAds(bool autoCache) override;
    bool autoCacheAds() const override;

    bool hasInterstitial(std::string_view location) const override;
    void cacheInterstitial(std::string_view location) override;
    void showInterstitial(std::string_view location) override;

    bool hasRewardedVideo(std::string_view location) const override;
    void cacheRewardedVideo(std::string_view location) override;
    void showRewardedVideo(std::string_view location) override;

    DesktopAdServer& server();

private:
    struct Core;
    std::shared_ptr<Core> m_core;
};

} // namespace engine
