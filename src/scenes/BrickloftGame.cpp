// BrickloftGame: every registration the game makes with the engine, and the services it is given.
#include "scenes/BrickloftGame.h"

#include <cstdint>

#include "engine/host/EngineLoop.h"
#include "engine/scene/World.h"
#include "scenes/GamePages.h"
#include "scenes/IngameScene.h"
#include "scenes/LogoScene.h"
#include "scenes/UiScenes.h"
#include "services/GamesServiceLink.h"
#include "services/HRemoteCfg.h"
#include "services/ads/PWAdsHandler.h"
#include "services/ads/PWChartboostHandler.h"
#include "services/ads/PWGoogleAdsHandler.h"
#include "ui/PWGameLoader.h"
#include "ui/pages/UIAdBanner.h"
#include "ui/pages/UILoseMenu.h"

namespace {

/// Once per run of the game (not per scene): every scene's boot comes through here.
bool g_remoteDefaultsRegistered = false;

/// What boot does for the services: the remote defaults (the ad settings as the policy holds them
/// before it loads the stored ones, and the video reward), then the ad policy, which starts both
/// networks once per process and loads the stored ad settings.
void createServices() {
    if (!g_remoteDefaultsRegistered) {
        g_remoteDefaultsRegistered = true;
        HRemoteCfg::Initialize({
            {PWAdsHandler::FiBAdsCfg_I_MAX, std::int64_t{PWAdsHandler::GetIMax()}},
            {PWAdsHandler::FiBAdsCfg_I_MIN, std::int64_t{PWAdsHandler::GetIMin()}},
            {PWAdsHandler::FiBAdsCfg_SHOW_CB_I, std::int64_t{PWAdsHandler::GetShowCBI()}},
            {PWAdsHandler::FiBAdsCfg_SHOW_CB_RV, std::int64_t{PWAdsHandler::GetShowCBRewardedVideo()}},
            {UILoseMenu::VIDEO_REWARDED_COINS, std::int64_t{UILoseMenu::DEFAULT_REWAWRDED}},
        });
    }
    PWAdsHandler::Initialize();
}

} // namespace

BrickloftGame::BrickloftGame(engine::EngineLoop& loop, const GameServices& services) : m_loop(loop) {
    PWGoogleAdsHandler::InstallNetwork(services.mobileAds);
    PWChartboostHandler::InstallNetwork(services.cachedAds);
    UIAdBanner::InstallSource(services.adBanners);
    PW::GamesServiceLink::Install(services.gamesService);
    g_remoteDefaultsRegistered = false;
    PWGameLoader::onCreateServices = createServices;

    engine::World& world = loop.world();
    UiScenes::Register(world, loop.ui(), GamePages::All());
    IngameScene::Register(world);
}

BrickloftGame::~BrickloftGame() {
    PWGameLoader::onCreateServices = nullptr;
    PW::GamesServiceLink::Install(nullptr);
    UIAdBanner::InstallSource(nullptr);
    PWGoogleAdsHandler::InstallNetwork(nullptr);
    PWChartboostHandler::InstallNetwork(nullptr);
    HRemoteCfg::Initialize({});
}

void BrickloftGame::Start() {
    m_loop.world().loadSceneNow(LogoScene::kName);
}
