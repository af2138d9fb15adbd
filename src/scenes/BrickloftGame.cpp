// BrickloftGame: every registration the game makes with the engine, and the services it is given.
#include "scenes/BrickloftGame.h"

#include "core/GamesServiceLink.h"
#include "core/HapticFeedback.h"
#include "engine/host/EngineLoop.h"
#include "engine/scene/World.h"
#include "promo/PWCrossPromotionHandler.h"
#include "scenes/GamePages.h"
#include "scenes/IngameScene.h"
#include "scenes/LogoScene.h"
#include "scenes/UiScenes.h"
#include "services/HRemoteCfg.h"
#include "services/PWGPGSHandler.h"
#include "services/ServicesPlatform.h"
#include "services/ads/PWAdsHandler.h"
#include "services/ads/PWChartboostHandler.h"
#include "services/ads/PWGoogleAdsHandler.h"
#include "ui/PWGameLoader.h"
#include "ui/pages/AdLinkToUrlOpener.h"
#include "ui/pages/UIAdBanner.h"

namespace {

/// What boot does for the services: the ad policy, which starts both networks once per process
/// and loads the stored ad settings, and the cross-promotion, whose list and pictures come in
/// while the logo plays. The app-services manager of the game scene registers the remote defaults.
void createServices() {
    PWAdsHandler::Initialize();
    PW::PWCrossPromotionHandler::Initialize();
}

/// Scores go to the games-service handler unless the host installs a link of its own.
PW::GamesServiceLink& gamesServiceHandler() {
    return *PW::PWGPGSHandler::Instance();
}

} // namespace

BrickloftGame::BrickloftGame(engine::EngineLoop& loop, const GameServices& services) : m_loop(loop) {
    PWGoogleAdsHandler::InstallNetwork(services.mobileAds);
    PWChartboostHandler::InstallNetwork(services.cachedAds);
    UIAdBanner::InstallSource(services.adBanners);
    PW::GamesServiceLink::SetDefault(gamesServiceHandler);
    PW::GamesServiceLink::Install(services.gamesService);
    PW::ServicesPlatform::Install(&services);
    HapticFeedback::Install(services.haptics);
    if (services.urls) {
        m_adLinks = std::make_unique<AdLinkToUrlOpener>(*services.urls);
        AdLinkOpener::Install(m_adLinks.get());
    }
    PWGameLoader::onCreateServices = createServices;

    engine::World& world = loop.world();
    UiScenes::Register(world, loop.ui(), GamePages::All());
    IngameScene::Register(world);
}

BrickloftGame::~BrickloftGame() {
    PWGameLoader::onCreateServices = nullptr;
    AdLinkOpener::Install(nullptr);
    PW::GamesServiceLink::Install(nullptr);
    PW::GamesServiceLink::SetDefault(nullptr);
    PW::ServicesPlatform::Install(nullptr);
    HapticFeedback::Install(nullptr);
    UIAdBanner::InstallSource(nullptr);
    PWGoogleAdsHandler::InstallNetwork(nullptr);
    PWChartboostHandler::InstallNetwork(nullptr);
    HRemoteCfg::Initialize({});
}

void BrickloftGame::Start() {
    m_loop.world().loadSceneNow(LogoScene::kName);
}
