// Hand-driven mobile-ads network for tests.
#include "engine/platform/ads/manual/ManualMobileAds.h"

namespace engine {

// Makes hand-driven ads and keeps a shared pointer to each, so a test can still inspect and drive
// an ad after the code that asked for it has let it go.
std::shared_ptr<MobileBannerAd> ManualMobileAds::createBanner(std::string_view adUnitId, MobileAdSize size,
                                                              MobileAdPosition position) {
    auto banner = std::make_shared<ManualMobileAd>(std::string(adUnitId));
    banner->setPosition(position);
    m_lastBannerSize = size;
    m_banners.push_back(banner);
    return banner;
}

std::shared_ptr<MobileInterstitialAd> ManualMobileAds::createInterstitial(std::string_view adUnitId) {
    auto interstitial = std::make_shared<ManualMobileAd>(std::string(adUnitId));
    // Copies the setting as it is now; changing it later does not reach interstitials already
    // made.
    interstitial->setOpensOnShow(m_opensOnShow);
    m_interstitials.push_back(interstitial);
    return interstitial;
}

} // namespace engine
