// Local mobile-ads network: hands out ads bound to its server.
#include "engine/platform/ads/desktop/DesktopMobileAds.h"

#include <algorithm>

#include "engine/runtime/Screen.h"

namespace engine {

// Builds one ad server and shares it with the ads made here, so banners, interstitials and the
// single rewarded video all work against the same network. Banners and interstitials belong to the
// caller; only weak references to banners are kept, to answer which one is on screen. The server
// must be made before the rewarded video, which takes it in its constructor, and the order of the
// member declarations ensures that.
DesktopMobileAds::DesktopMobileAds(AdPresenter& presenter, DesktopAdNetworkSettings settings, Clock& clock)
    : m_server(std::make_shared<DesktopAdServer>(kNetworkName, presenter, std::move(settings), clock)),
      m_rewardedVideo(std::make_shared<DesktopMobileRewardedVideoAd>(m_server)) {}

DesktopMobileAds::~DesktopMobileAds() {
    // Join first: no event may be delivered while the network's objects go away.
    m_server->stop();
}

void DesktopMobileAds::initialize(std::string_view appId) {
    m_appId = std::string(appId);
}

std::shared_ptr<MobileBannerAd> DesktopMobileAds::createBanner(std::string_view adUnitId, MobileAdSize size,
                                                               MobileAdPosition position) {
    // Drops banners whose owners have let them go, so the list does not grow with every banner
    // ever made.
    std::erase_if(m_banners, [](const std::weak_ptr<DesktopMobileBannerAd>& b) { return b.expired(); });
    auto banner = std::make_shared<DesktopMobileBannerAd>(m_server, std::string(adUnitId), size, position);
    m_banners.push_back(banner);
    return banner;
}

std::shared_ptr<MobileInterstitialAd> DesktopMobileAds::createInterstitial(std::string_view adUnitId) {
    return std::make_shared<DesktopMobileInterstitialAd>(m_server, std::string(adUnitId));
}

bool DesktopMobileAds::bannerVisible() const {
    return std::any_of(m_banners.begin(), m_banners.end(),
                       [](const std::weak_ptr<DesktopMobileBannerAd>& weak) {
                           const auto banner = weak.lock();
                           return banner && banner->visible();
                       });
}

} // namespace engine

namespace engine {

bool DesktopMobileAds::visibleBanner(AdBannerView& out) const {
    // Walks from the newest banner back: of two visible banners the later one wins, and hiding it
    // brings the earlier one back. When none is visible, `out` is left untouched.
    for (auto it = m_banners.rbegin(); it != m_banners.rend(); ++it) {
        const std::shared_ptr<DesktopMobileBannerAd> banner = it->lock();
        if (!banner || !banner->visible()) continue;
        out = banner->view({static_cast<float>(Screen::width()), static_cast<float>(Screen::height())});
        return true;
    }
    return false;
}

} // namespace engine
