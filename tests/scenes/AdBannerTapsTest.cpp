// The shipped game with the local banner on screen: a tap on the strip is the banner's (it opens
// the advert's link) and never reaches the game beneath, neither the home page nor the run.
#include <gtest/gtest.h>

#include "engine/platform/ads/AdCreative.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/RectTransform.h"
#include "support/GameHostFixture.h"
#include "ui/pages/UIAdBanner.h"
#include "ui/pages/UIHudMenu.h"

namespace {

using test_support::GameHostFixture;

/// The middle of the banner's call to action (INSTALL, OPEN, ...) on the screen (lower-left origin).
engine::Vec2 actionCentre(const UIAdBanner& banner) {
    const auto c = banner.m_action->worldCorners();
    return (engine::Vec2(c[0]) + engine::Vec2(c[2])) * 0.5f;
}

/// A point on the strip itself, left of its copy.
engine::Vec2 stripPoint(const UIAdBanner& banner) {
    const auto& r = banner.ScreenRect();
    return {r.x + 4, static_cast<float>(engine::Screen::height()) - (r.y + r.height * 0.5f)};
}

UIAdBanner& bannerOnScreen(GameHostFixture& game) {
    UIAdBanner* banner = UIAdBanner::instance.get();
    EXPECT_NE(banner, nullptr);
    EXPECT_TRUE(game.runUntil([&] { return banner->Showing(); })) << "no banner came";
    return *banner;
}

TEST(AdBannerTaps, ATapOnTheBannerOverTheHomePageStartsNoRun) {
    GameHostFixture game;
    ASSERT_TRUE(game.playUntilHome());
    UIAdBanner& banner = bannerOnScreen(game);
    ASSERT_TRUE(banner.Showing());
    game.tapAt(actionCentre(banner));
    game.tapAt(stripPoint(banner));
    game.run(30);
    EXPECT_TRUE(game.handler().IsCurrMenu(typeid(UIHomeMenu))) << "the tap reached the home page";
    EXPECT_FALSE(game.stack().m_bStarted);
    EXPECT_EQ(banner.TapCount(), 2);
    ASSERT_EQ(game.urls.opened.size(), 2u) << "each tap opens the advert's link";
    EXPECT_EQ(game.urls.opened.front(), banner.Creative()->link);
}

TEST(AdBannerTaps, ATapOnInstallDuringARunDropsNoTile) {
    GameHostFixture game;
    ASSERT_TRUE(game.playUntilHome());
    game.tapAt({360, 500});
    ASSERT_TRUE(game.runUntil([&] { return game.handler().IsCurrMenu(typeid(UIHudMenu)); }));
    UIAdBanner& banner = bannerOnScreen(game);
    ASSERT_TRUE(banner.Showing());
    game.run(30);
    ASSERT_TRUE(game.stack().m_bStarted);

    // As a mouse click and as a touch (a phone's touch also arrives as a click: both count once).
    game.tapAt(actionCentre(banner));
    engine::Input::injectTouch(0, actionCentre(banner), engine::TouchPhase::Began);
    game.tick();
    engine::Input::injectTouch(0, actionCentre(banner) + engine::Vec2(30, 0), engine::TouchPhase::Moved);
    game.tick();
    engine::Input::injectTouch(0, actionCentre(banner), engine::TouchPhase::Ended);
    game.tick();
    game.run(5);
    EXPECT_EQ(game.stack().Score(), 0) << "a tap on the banner dropped a tile";
    EXPECT_FALSE(game.stack().Dead());
    EXPECT_EQ(banner.TapCount(), 2);

    // A tap beside it is the game's.
    game.tapAt({360, 700});
    game.run(2);
    EXPECT_TRUE(game.stack().Score() == 1 || game.stack().Dead()) << "the tap above the banner was lost";
}

} // namespace
