// The shipped game with a promotion host on a later launch: the full-screen promotion comes up with
// the home page, and the tap a player (or the bot) gives to start the run starts it; only its own
// buttons open the store or close it.
#include <gtest/gtest.h>

#include <chrono>
#include <thread>

#include "../promo/PromoTestKit.h"
#include "autoplay/AutoPlayer.h"
#include "core/UserStorage.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "promo/AppInfo.h"
#include "promo/PWCrossPromotionHandler.h"
#include "promo/UIPWCrossPromotion.h"
#include "support/GameHostFixture.h"
#include "support/LoopbackScenario.h"
#include "ui/pages/UIHudMenu.h"

namespace {

using test_support::GameHostFixture;

using test_support::buttonCentre;
using test_support::runUntilArrived;

/// The game on `width` x `height` with every sample picture in, on its third launch, reloaded so
/// that the next home page's opening is the promotion's turn.
class PromotedHome {
public:
    explicit PromotedHome(int width, int height) : m_game(optionsFor(width, height)) {}

    GameHostFixture& game() { return m_game; }

    /// Whether the promotion came up over the new home page.
    bool ReloadIntoThePromotion() {
        if (!m_game.playUntilHome(30)) return false;
        const PW::PWCrossPromotionHandler* handler = PW::PWCrossPromotionHandler::Instance();
        if (!runUntilArrived(m_game, [&] { return handler->IsAvailable() && !handler->IsFetching(); }))
            return false;
        UserStorage::Instance()->m_nRunApp = UIPWCrossPromotion::MIN_RUN_APP;
        UIPWCrossPromotion* page = UIPWCrossPromotion::instance.get();
        page->m_nRemainning = 1;
        m_game.stack().OnButtonClick(IngameScene::NAME);
        return m_game.playUntilHome(60) && UIPWCrossPromotion::instance->IsEnabled();
    }

private:
    CommandLine optionsFor(int width, int height) {
        CommandLine options = test_support::headlessOptions(width, height);
        promotest::serveSample(m_server);
        options.promoUrl = m_server.url("");
        return options;
    }
    test::LoopbackServer m_server; // before the game, which is made with its address
    GameHostFixture m_game;
};

struct Shape {
    const char* name;
    int width, height;
};

class FullPromotionOnEveryShape : public ::testing::TestWithParam<Shape> {};

TEST_P(FullPromotionOnEveryShape, TheBotsTapToStartStartsTheRunAndOpensNoStore) {
    PromotedHome home(GetParam().width, GetParam().height);
    ASSERT_TRUE(home.ReloadIntoThePromotion());
    GameHostFixture& game = home.game();
    engine::SceneNode* bot = game.world().createNode("AutoPlayer");
    bot->addComponent<AutoPlayer>(0.1f, 1);
    ASSERT_TRUE(game.runUntil([&] { return game.stack().m_bStarted; }, 300)) << "the run never started";
    game.run(5);
    EXPECT_TRUE(game.urls.opened.empty()) << game.urls.opened.front();
    EXPECT_TRUE(game.handler().IsCurrMenu(typeid(UIHudMenu)));
    EXPECT_FALSE(UIPWCrossPromotion::instance->IsEnabled()) << "it went with the home page";
}

TEST(FullPromotionScenario, ItsOwnButtonsActOnItAndATapBesideTheCardStartsTheRun) {
    PromotedHome home(720, 1280);
    ASSERT_TRUE(home.ReloadIntoThePromotion());
    GameHostFixture& game = home.game();
    UIPWCrossPromotion& page = *UIPWCrossPromotion::instance;
    const std::string shown = page.m_showingApp->GetStoreLink();

    // The card itself takes its taps: nothing starts there.
    game.tapAt(buttonCentre(page, "CrossPromotion") + engine::Vec2(0, 170));
    game.run(30);
    EXPECT_FALSE(game.stack().m_bStarted);
    EXPECT_TRUE(page.IsEnabled());

    // The cross closes it and leaves the player on the home page.
    game.tapAt(buttonCentre(page, "CancelButton"));
    game.run(60);
    EXPECT_FALSE(page.IsEnabled());
    EXPECT_FALSE(game.stack().m_bStarted);
    EXPECT_TRUE(game.handler().IsCurrMenu(typeid(UIHomeMenu)));
    EXPECT_TRUE(game.urls.opened.empty());

    // On its next turn, DOWNLOAD opens the app's store page.
    page.m_nRemainning = 1;
    ASSERT_TRUE(page.ShowCrossPromotion());
    game.run(60);
    const std::string next = page.m_showingApp->GetStoreLink();
    EXPECT_NE(next, shown) << "the next app";
    game.tapAt(buttonCentre(page, "DownloadButton"));
    game.run(30);
    EXPECT_EQ(game.urls.opened, std::vector<std::string>{next});
    EXPECT_FALSE(page.IsEnabled());
    EXPECT_FALSE(game.stack().m_bStarted);

    // And again: a tap on the dimmed screen below the card starts the run at once.
    page.m_nRemainning = 1;
    ASSERT_TRUE(page.ShowCrossPromotion());
    game.run(60);
    game.tapAt({360, 200});
    game.run(5);
    EXPECT_TRUE(game.stack().m_bStarted);
    EXPECT_TRUE(game.handler().IsCurrMenu(typeid(UIHudMenu)));
    game.run(60);
    EXPECT_FALSE(page.node()->activeSelf()) << "gone with the home page";
    EXPECT_EQ(game.urls.opened.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(Shapes, FullPromotionOnEveryShape,
                         ::testing::Values(Shape{"Portrait9x16", 720, 1280}, Shape{"Tablet3x4", 960, 1280},
                                           Shape{"Landscape16x9", 1280, 720}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
