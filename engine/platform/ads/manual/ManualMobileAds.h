// Test double of the mobile-ads network: hands out hand-driven ads and keeps them for the test.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/platform/ads/MobileAdsSdk.h"
#include "engine/platform/ads/manual/ManualMobileAd.h"

namespace engine {

class ManualMobileAds : public MobileAdsSdk {
public:
    ManualMobileAds() : m_rewardedVideo(std::make_shared<ManualMobileAd>()) {}

    void initialize(std::string_view appId) override {
        m_appId = std::string(appId);
        ++m_initializeCount;
    }
    std::shared_ptr<MobileBannerAd> createBanner(std::string_view adUnitId, MobileAdSize size,
                                                 MobileAdPosition position) override;
    std::shared_ptr<MobileInterstitialAd> createInterstitial(std::string_view adUnitId) override;
    std::shared_ptr<MobileRewardedVideoAd> rewardedVideo() override { return m_rewardedVideo; }

    const std::string& appId() const { return m_appId; }
    int initializeCount() const { return m_initializeCount; }
    /// Every banner / interstitial made, oldest first (the network keeps them alive for the test).
    const std::vector<std::shared_ptr<ManualMobileAd>>& banners() const { return m_banners; }
    const std::vector<std::shared_ptr<ManualMobileAd>>& interstitials() const { return m_interstitials; }
    ManualMobileAd& video() { return *m_rewardedVideo; }
    MobileAdSize lastBannerSize() const { return m_lastBannerSize; }
    /// Every interstitial made from now on, and the video, open as soon as they are shown loaded.
    void setOpensOnShow(bool opens) {
        m_opensOnShow = opens;
        m_rewardedVideo->setOpensOnShow(opens);
    }

private:
    std::shared_ptr<ManualMobileAd> m_rewardedVideo;
    std::vector<std::shared_ptr<ManualMobileAd>> m_banners;
    std::vector<std::shared_ptr<ManualMobileAd>> m_interstitials;
    std::string m_appId;
    int m_initializeCount = 0;
    MobileAdSize m_lastBannerSize = MobileAdSize::Banner;
    bool m_opensOnShow = false;
};

} // namespace engine
