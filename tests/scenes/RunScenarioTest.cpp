// A whole run through real frames and injected taps: the home page over the idle tower, the tap on
// its backdrop, drops that pay coins flying to the counter, the miss that ends the run.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <typeinfo>
#include <vector>

#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "engine/render/Camera.h"
#include "engine/runtime/Input.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/MovingTile.h"
#include "game/TheStack.h"
#include "presentation/Background.h"
#include "presentation/BackgroundGradient.h"
#include "presentation/BackgroundHandler.h"
#include "presentation/Hud.h"
#include "presentation/SkyClimb.h"
#include "support/CaseName.h"
#include "support/GameHostFixture.h"
#include "ui/UIHandler.h"
#include "ui/UIMovHelper.h"
#include "ui/UIPerfectReadout.h"
#include "ui/pages/UIHomeMenu.h"
#include "ui/pages/UIHudMenu.h"
#include "ui/pages/UILoseMenu.h"

namespace {

using engine::SceneNode;
using engine::Vec3;

/// The shipped game through its host, on the home page over the risen tower.
struct GameWorld : test_support::GameHostFixture {
    std::vector<const std::type_info*> asked; ///< every navigation by page kind

    GameWorld() {
        EXPECT_TRUE(playUntilHome());
        handler().m_onGotoMenu = [this](const std::type_info& t) { asked.push_back(&t); };
    }

    void dropAt(float offset) {
        game_test::offsetMovingTile(stack(), offset);
        tapAt({360, 400});
    }
    bool askedFor(const std::type_info& t) const {
        for (const std::type_info* a : asked)
            if (*a == t) return true;
        return false;
    }
};

TEST(RunScenario, HomeThenARunThatPaysCoinsThenAMissEndsIt) {
    GameWorld g;
    g.prefs.setInt(PrefKeys::TOP_SCORE, 1);
    ASSERT_TRUE(g.handler().IsCurrMenu(typeid(UIHomeMenu)));
    EXPECT_FALSE(g.stack().m_bStarted);
    ASSERT_NE(Hud::instance, nullptr);
    UIMovHelper* rescue = Hud::instance->m_recuseMover.get();
    EXPECT_FALSE(rescue->IsShowing()) << "no rescue button on the home page";
    EXPECT_EQ(g.stack().m_coinText->text(), "x0");

    // The backdrop, as a player's tap: the run starts, the tap itself drops nothing.
    g.tapAt({360, 400});
    EXPECT_TRUE(g.stack().m_bStarted);
    EXPECT_EQ(g.stack().Score(), 0);
    EXPECT_TRUE(g.handler().IsCurrMenu(typeid(UIHudMenu)));
    g.run(30);
    EXPECT_TRUE(rescue->IsShowing()) << "the rescue button slides in with the HUD page";

    // Three perfect drops pay 2 + 3 + 4 coins: stored at once, on the counter as they land.
    g.dropAt(0);
    g.dropAt(0);
    g.dropAt(0);
    EXPECT_EQ(g.stack().Score(), 3);
    EXPECT_EQ(g.prefs.getInt(PrefKeys::COINS, 0), 9) << "stored when paid";
    EXPECT_EQ(g.stack().m_coinText->text(), "x0") << "still bursting out";
    EXPECT_EQ(g.stack().m_coinList.size(), 9u);
    g.run(150);
    EXPECT_EQ(g.prefs.getInt(PrefKeys::COINS, 0), 9);
    EXPECT_EQ(g.stack().m_coinText->text(), "x9");
    auto* hudPage = g.handler().GetMenu<UIHudMenu>();
    EXPECT_EQ(hudPage->m_scoreText->text(), "3");

    // A miss ends it: best kept and reported, the HUD page off, the lose page asked for.
    g.dropAt(1.0f);
    EXPECT_TRUE(g.stack().Dead());
    EXPECT_EQ(g.prefs.getInt(PrefKeys::TOP_SCORE, 0), 3);
    ASSERT_FALSE(g.games.calls.empty());
    EXPECT_EQ(g.games.calls.back(),
              std::string("submit:") + Info::GamesServices::LEADERBOARD_TOP_SCORE + "=3");
    EXPECT_FALSE(hudPage->IsEnabled());
    EXPECT_FALSE(g.askedFor(typeid(UILoseMenu))) << "not before the camera has pulled back";
    EXPECT_TRUE(g.runUntil([&] { return g.askedFor(typeid(UILoseMenu)); }, 300));
    EXPECT_EQ(TheStack::RunsEnded(), 1);
    g.run(30);
    EXPECT_FALSE(rescue->IsShowing()) << "and the rescue button slides away";
}

TEST(RunScenario, ATapOnTheRescueButtonBuysInsteadOfDropping) {
    GameWorld g;
    g.prefs.setInt(PrefKeys::COINS, 60);
    g.tapAt({360, 400});
    g.run(40);      // the button has slid in
    g.dropAt(0.4f); // X: 1 -> 0.6
    ASSERT_NEAR(g.stack().m_vStackBounds.x, 0.6f, 1e-5f);
    const SceneNode* button = Hud::instance->m_recuseButton->node();
    // Inside the zone: just left of and below the button's top-right corner.
    g.tapAt({button->position().x - 20, button->position().y - 20});
    EXPECT_EQ(g.stack().Score(), 1) << "no tile dropped";
    EXPECT_NEAR(g.stack().m_vStackBounds.x, 1.0f, 1e-5f);
    EXPECT_EQ(g.prefs.getInt(PrefKeys::COINS, 0), 11) << "the drop's coin, still flying, was stored";
    EXPECT_EQ(g.stack().m_coinText->text(), "x10") << "the counter shows what the player could spend";
    g.tick();
    EXPECT_EQ(Hud::instance->m_priceText->text(), "100");
}

TEST(RunScenario, ThePerfectReadoutCountsTheStreakGrowsWithItAndACutEndsIt) {
    GameWorld g;
    g.tapAt({360, 400});
    const UIPerfectReadout& perfect = *g.handler().GetMenu<UIHudMenu>()->m_perfect;
    const auto alpha = [&] { return perfect.m_group->alpha; };
    EXPECT_EQ(alpha(), 0.0f) << "nothing before the first perfect drop";

    g.dropAt(0);
    EXPECT_EQ(perfect.m_label->text(), "PERFECT");
    EXPECT_EQ(alpha(), 1.0f);
    const float first = perfect.node()->localScale().x;
    g.dropAt(0);
    g.dropAt(0);
    EXPECT_EQ(perfect.m_label->text(), "PERFECT x3");
    EXPECT_GT(perfect.node()->localScale().x, first) << "it grows with the streak";
    EXPECT_NE(perfect.m_label->color, perfect.m_firstColor) << "and warms up";

    g.dropAt(0.3f); // a cut ends the streak: the readout goes at once
    EXPECT_EQ(alpha(), 0.0f);
    g.dropAt(0);
    EXPECT_EQ(perfect.m_label->text(), "PERFECT") << "a new streak counts from one";
    EXPECT_EQ(perfect.node()->localScale().x, first);
    g.run(90); // held, then faded out
    EXPECT_EQ(alpha(), 0.0f);
    EXPECT_FALSE(perfect.Showing());
}

TEST(RunScenario, TheSkyMovesThroughItsGradientsAsTheTowerClimbs) {
    GameWorld g;
    const BackgroundHandler* backgrounds = g.world().findObjectOfType<BackgroundHandler>();
    ASSERT_NE(backgrounds, nullptr);
    const SkyClimb* climb = backgrounds->getComponent<SkyClimb>();
    ASSERT_NE(climb, nullptr);
    const int count = static_cast<int>(backgrounds->m_backgrounds.size());
    const auto gradient = [&](int past) {
        const int i = (backgrounds->ShownIndex() + past) % count;
        return backgrounds->m_backgrounds[static_cast<std::size_t>(i)]->getComponent<BackgroundGradient>();
    };
    const engine::Camera& camera = *engine::Camera::main();
    EXPECT_EQ(camera.backgroundTop, gradient(0)->m_top) << "a run starts under the sky of the load";

    g.tapAt({360, 400});
    const int perSky = static_cast<int>(climb->m_fScorePerSky);
    for (int i = 0; i < perSky; ++i)
        g.dropAt(0);
    engine::Rgba between = camera.backgroundTop;
    g.run(20);
    EXPECT_NE(camera.backgroundTop, between) << "it sweeps, not jumps";
    ASSERT_TRUE(g.runUntil([&] { return climb->Position() == 1.0f; }, 900));
    EXPECT_EQ(camera.backgroundTop, gradient(1)->m_top);
    EXPECT_EQ(camera.backgroundBottom, gradient(1)->m_bottom);
}

struct BestCase {
    const char* name;
    int storedBest;
    int score;
    bool marked;
};

class NewBestMark : public ::testing::TestWithParam<BestCase> {};

/// The lose page marks a run that beat the best stored when it began, and only such a run.
TEST_P(NewBestMark, ShowsWhenTheRunBeatTheStoredBest) {
    const BestCase& c = GetParam();
    test_support::GameHostFixture g;
    g.prefs.setInt(Info::GamesServices::LEADERBOARD_TOP_SCORE,
                   c.storedBest); // read when the game scene starts
    ASSERT_TRUE(g.playUntilHome());
    g.tapAt({360, 400});
    for (int i = 0; i < c.score; ++i) {
        game_test::offsetMovingTile(g.stack(), 0);
        g.tapAt({360, 400});
    }
    ASSERT_EQ(g.stack().Score(), c.score);
    game_test::offsetMovingTile(g.stack(), 1.0f);
    g.tapAt({360, 400}); // a miss
    ASSERT_TRUE(g.runUntil([&] { return g.handler().IsCurrMenu(typeid(UILoseMenu)); }, 300));
    const UILoseMenu* lose = g.handler().GetMenu<UILoseMenu>();
    EXPECT_EQ(lose->m_newBestMark->activeInHierarchy(), c.marked);
    EXPECT_EQ(lose->m_highScoreText->text(), std::to_string(std::max(c.storedBest, c.score)));
}

INSTANTIATE_TEST_SUITE_P(Table, NewBestMark,
                         ::testing::Values(BestCase{"FirstRunThatScores", 0, 2, true},
                                           BestCase{"BeatsTheBest", 3, 4, true},
                                           BestCase{"EqualsTheBest", 3, 3, false},
                                           BestCase{"BelowTheBest", 5, 2, false},
                                           BestCase{"NothingScored", 0, 0, false}),
                         test::CaseName());

} // namespace
