// The mobile-ads network's settings: this app's identifiers and where the banner goes.
#pragma once

#include <string>

#include "services/ads/AD_POS.h"

namespace Info {

/// Identifiers are the network's own names for this app and its ad units; they are deployment
/// settings, not secrets, and a deployment may set them before the ads start. A unit set to
/// "unused" switches its format off.
struct Admob {
    static inline std::string APP_ID = "brickloft-app-0000000001";
    static inline std::string BANNER_AD_UNIT_ID = "brickloft-app-0000000001/banner";
    static inline std::string INTERSTITIAL_AD_UNIT_ID = "brickloft-app-0000000001/interstitial";
    static inline std::string REWAREDVIDEO_AD_UNIT_ID = "brickloft-app-0000000001/rewarded-video";
    static inline std::string NATIVE_AD_UNIT_ID = "unused";
    static inline AD_POS m_bannerPos = AD_POS::Bottom;

    /// The network's sample units, requested while the ad policy's TestAd flag is set.
    static inline std::string TEST_BANNER_AD_UNIT_ID = "sample/banner";
    static inline std::string TEST_INTERSTITIAL_AD_UNIT_ID = "sample/interstitial";
    static inline std::string TEST_REWAREDVIDEO_AD_UNIT_ID = "sample/rewarded-video";

    /// The value that switches a format off.
    static constexpr const char* UNUSED = "unused";
};

} // namespace Info
