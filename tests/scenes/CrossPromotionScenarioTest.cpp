// The shipped game with a promotion host: the banner comes up on the home page, its plus button
// unfolds it, and a tap on the picture opens the app's store page; the pictures land in the cache.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "../promo/PromoTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "promo/AppInfo.h"
#include "promo/PWCrossPromotionHandler.h"
#include "promo/PWDownloadImage.h"
#include "promo/UIPWCrossPromotionBanner.h"
#include "support/GameHostFixture.h"
#include "support/LoopbackScenario.h"
#include "support/PictureBombs.h"
#include "ui/pages/UIHudMenu.h"

namespace {

using test_support::GameHostFixture;

using test_support::buttonCentre;
using test_support::runUntilArrived;

TEST(CrossPromotionScenario, TheBannerComesUpOnHomeAndItsPictureOpensTheStore) {
    test::LoopbackServer server;
    promotest::serveSample(server);
    CommandLine options = test_support::headlessOptions();
    options.promoUrl = server.url("");
    options.installedApps = {"com.pexwood.paperkite"};
    GameHostFixture game(options);
    ASSERT_TRUE(game.playUntilHome());
    UIPWCrossPromotionBanner* banner = UIPWCrossPromotionBanner::instance.get();
    ASSERT_NE(banner, nullptr);
    ASSERT_TRUE(runUntilArrived(game, [&] { return banner->IsEnabled(); })) << "the banner never came up";
    // The banner comes up with the first picture; the taps below step through every app, so they
    // wait until all the pictures are in (each comes over the loopback in its own time).
    const PW::PWCrossPromotionHandler* handler = PW::PWCrossPromotionHandler::Instance();
    ASSERT_TRUE(runUntilArrived(game, [&] { return !handler->IsFetching(); })) << "the pictures never came";
    ASSERT_EQ(handler->GetAppCount(), 3);
    game.run(60);
    ASSERT_TRUE(banner->m_showingApp);
    EXPECT_EQ(banner->m_showingApp->m_name, "orbitdash") << "the installed app is skipped";

    game.tapAt(buttonCentre(*banner, "PlusButton"));
    game.run(60);
    EXPECT_TRUE(banner->IsShowingBanner());
    EXPECT_TRUE(game.handler().IsCurrMenu(typeid(UIHomeMenu))) << "the tap did not start a run";
    game.tapAt(buttonCentre(*banner, "CrossPomotionButton"));
    game.run(2);
    ASSERT_FALSE(game.urls.opened.empty());
    EXPECT_EQ(game.urls.opened.back(), "https://play.google.com/store/apps/details?id=com.pexwood.orbitdash");
    EXPECT_FALSE(banner->IsShowingBanner());
    EXPECT_EQ(banner->m_showingApp->m_name, "pondhop");

    // A tap beside it starts the run, and the banner goes with the home page.
    game.run(60);
    game.tapAt({360, 500});
    game.run(5);
    EXPECT_TRUE(game.handler().IsCurrMenu(typeid(UIHudMenu)));
    EXPECT_FALSE(banner->node()->activeSelf());

    // Every picture is in the cache folder of the game's data folder.
    for (const char* app : promotest::kSampleApps)
        EXPECT_TRUE(std::filesystem::exists(game.data.path() / "cache" /
                                            ("crosspromotion_" + std::string(app) + ".png")))
            << app;
}

TEST(CrossPromotionScenario, BombPicturesAreRefusedAndNeitherCachedNorShown) {
    test::LoopbackServer server;
    const std::string path = promotest::kSamplePath;
    server.text(path + "applist_android.txt", promotest::sampleFile("applist_android.txt"), 200,
                "text/plain");
    server.text(path + "paperkite.png", promotest::sampleFile("paperkite.png"), 200, "image/png");
    const std::vector<std::uint8_t> png = test_support::pngBomb(1024, 256u << 20);
    const std::vector<std::uint8_t> jpeg = test_support::jpegScanBomb(5000);
    server.text(path + "orbitdash.png", std::string(png.begin(), png.end()), 200, "image/png");
    server.text(path + "pondhop.png", std::string(jpeg.begin(), jpeg.end()), 200, "image/jpeg");
    CommandLine options = test_support::headlessOptions();
    options.promoUrl = server.url("");
    GameHostFixture game(options);
    ASSERT_TRUE(game.playUntilHome());
    const PW::PWCrossPromotionHandler* handler = PW::PWCrossPromotionHandler::Instance();
    ASSERT_TRUE(runUntilArrived(game, [&] { return !handler->IsFetching(); }));
    ASSERT_EQ(handler->GetAppCount(), 1);
    EXPECT_EQ(handler->GetApp(0)->m_name, "paperkite");
    EXPECT_EQ(server.hits(path + "orbitdash.png"), PW::PWDownloadImage::MAX_ATTEMPTS);
    const std::filesystem::path cache = game.data.path() / "cache";
    EXPECT_TRUE(std::filesystem::exists(cache / "crosspromotion_paperkite.png"));
    EXPECT_FALSE(std::filesystem::exists(cache / "crosspromotion_orbitdash.png")) << "a bomb was cached";
    EXPECT_FALSE(std::filesystem::exists(cache / "crosspromotion_pondhop.png")) << "a bomb was cached";
}

TEST(CrossPromotionScenario, WithNoHostNothingIsFetchedAndNoBannerShows) {
    CommandLine options = test_support::headlessOptions();
    GameHostFixture game(options);
    ASSERT_TRUE(game.playUntilHome());
    const PW::PWCrossPromotionHandler* handler = PW::PWCrossPromotionHandler::Instance();
    ASSERT_NE(handler, nullptr);
    EXPECT_TRUE(handler->m_finished);
    EXPECT_FALSE(handler->IsAvailable());
    UIPWCrossPromotionBanner* banner = UIPWCrossPromotionBanner::instance.get();
    ASSERT_NE(banner, nullptr);
    EXPECT_FALSE(banner->node()->activeSelf());
    EXPECT_FALSE(std::filesystem::exists(game.data.path() / "cache"));
}

} // namespace
