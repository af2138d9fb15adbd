// The local mobile-ads network: a real ad network on this machine, with no one to pay it.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/ads/AdBannerSource.h"
#include "engine/platform/ads/MobileAdsSdk.h"
#include "engine/platform/ads/desktop/DesktopAdServer.h"
#include "engine/platform/ads/desktop/DesktopMobileBannerAd.h"
#include "engine/platform/ads/desktop/DesktopMobileInterstitialAd.h"
#include "engine/platform/ads/desktop/DesktopMobileRewardedVideoAd.h"

namespace engine {

/// Serves every ad unit. Loads finish after the configured delay with the configured fill rate;
/// events arrive on the network's own thread; interstitials and videos are presented through the
/// given presenter, which must outlive the network; banners are drawn by whoever asks it as an
/// AdBannerSource (the newest visible banner is the one on screen). Destruction joins the event
/// thread.
class DesktopMobileAds : public MobileAdsSdk, public AdBannerSource {
public:
    static constexpr const char* kNetworkName = "Local mobile ads";

    /// `clock` times loads and events (the wall clock unless given) and must outlive the network.
    explicit DesktopMobileAds(AdPresenter& presenter, DesktopAdNetworkSettings settings = {},
                              Clock& clock = RealClock::shared());
    ~DesktopMobileAds() override;

    void initialize(std::string_view appId) override;
    std::shared_ptr<MobileBannerAd> createBanner(std::string_view adUnitId, MobileAdSize size,
                                                 MobileAdPosition position) override;
    std::shared_ptr<MobileInterstitialAd> createInterstitial(std::string_view adUnitId) override;
    std::shared_ptr<MobileRewardedVideoAd> rewardedVideo() override { return m_rewardedVideo; }

    const std::string& appId() const { return m_appId; }
    /// A banner of this network is loaded and not hidden.
    bool bannerVisible() const;
    bool visibleBanner(AdBannerView& out) const override;
    DesktopAdServer& server() { return *m_server; }

private:
    std::shared_ptr<DesktopAdServer> m_server;
    std::shared_ptr<DesktopMobileRewardedVideoAd> m_rewardedVideo;
    std::vector<std::weak_ptr<DesktopMobileBannerAd>> m_banners;
    std::string m_appId;
};

} // namespace engine
