// The one record of the services the game is given: the online and promotion backends
// (ServicesPlatform) and what only the game scene hands out; the shipped game passes the desktop's,
// tests their own.
#pragma once

#include "services/ServicesPlatform.h"

namespace engine {
class AdBannerSource;
class CachedAdsSdk;
class Haptics;
class MobileAdsSdk;
} // namespace engine

namespace PW {
class GamesServiceLink;
} // namespace PW

/// Not owned; each must outlive the BrickloftGame it is handed to. A null entry leaves that service
/// out: no ad network means no adverts, no games-service link means the game's own handler, no
/// online backend leaves its wrapper offline, no promotion host means no promotion.
struct GameServices : PW::ServicesPlatform {
    GameServices() = default;
    /// The online and promotion backends `platform` names, and none of the rest yet.
    explicit GameServices(const PW::ServicesPlatform& platform) : PW::ServicesPlatform(platform) {}

    engine::MobileAdsSdk* mobileAds = nullptr;
    engine::CachedAdsSdk* cachedAds = nullptr;
    /// Where the mobile-ads network's banners are; the ad layer draws them (null: no strip).
    engine::AdBannerSource* adBanners = nullptr;
    PW::GamesServiceLink* gamesService = nullptr;
    /// What vibrates on a perfect drop and at a miss (a phone's motor, gamepads); none: nothing.
    engine::Haptics* haptics = nullptr;
};
