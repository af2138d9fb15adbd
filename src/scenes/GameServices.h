// The platform services the game is given: the shipped game passes the desktop ones, tests their own.
#pragma once

namespace engine {
class AdBannerSource;
class CachedAdsSdk;
class Haptics;
class MobileAdsSdk;
} // namespace engine

namespace PW {
struct CrossPromotionPlatform;
class GamesServiceLink;
struct ServicesPlatform;
} // namespace PW

/// Not owned; each must outlive the BrickloftGame it is handed to. A null entry leaves that service
/// out: no ad network means no adverts, no games-service link means the game's own handler.
struct GameServices {
    engine::MobileAdsSdk* mobileAds = nullptr;
    engine::CachedAdsSdk* cachedAds = nullptr;
    /// Where the mobile-ads network's banners are; the ad layer draws them (null: no strip).
    engine::AdBannerSource* adBanners = nullptr;
    PW::GamesServiceLink* gamesService = nullptr;
    /// The online-service backends (games service, app services, URL opener, share sheet); none:
    /// every online service is offline.
    const PW::ServicesPlatform* online = nullptr;
    /// Where the maker's app list comes from, the picture cache and the installed-app check; none:
    /// no promotion.
    const PW::CrossPromotionPlatform* promotion = nullptr;
    /// What vibrates on a perfect drop and at a miss (a phone's motor, gamepads); none: nothing.
    engine::Haptics* haptics = nullptr;
};
