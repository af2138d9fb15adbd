// The platform services the game is given: the shipped game passes the desktop ones, tests their own.
#pragma once

namespace engine {
class AdBannerSource;
class CachedAdsSdk;
class MobileAdsSdk;
} // namespace engine

namespace PW {
class GamesServiceLink;
}

/// Not owned; each must outlive the BrickloftGame it is handed to. A null entry leaves that service
/// out: no ad network means no adverts, no games service means the quiet link.
struct GameServices {
    engine::MobileAdsSdk* mobileAds = nullptr;
    engine::CachedAdsSdk* cachedAds = nullptr;
    /// Where the mobile-ads network's banners are; the ad layer draws them (null: no strip).
    engine::AdBannerSource* adBanners = nullptr;
    PW::GamesServiceLink* gamesService = nullptr;
};
