// The shipped game on its own games service: a run ends, RANK signs the player in and opens the
// leaderboard with the new best on it; the next launch signs in by itself.
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>
#include <typeinfo>

#include "GameHost.h"
#include "core/PrefKeys.h"
#include "engine/platform/MemoryClipboard.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/runtime/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/MovingTile.h"
#include "game/TheStack.h"
#include "scenes/IngameScene.h"
#include "services/PWGPGSHandler.h"
#include "support/LoopbackScenario.h"
#include "ui/UIHandler.h"
#include "ui/pages/UIHomeMenu.h"
#include "ui/pages/UILeaderboardMenu.h"
#include "ui/pages/UILoseMenu.h"

namespace fs = std::filesystem;

namespace {

// Plays whole sessions of the game headless and checks how a run's score reaches the leaderboard.
// A test launches a host, ticks it until the home page is up, plays a run to the lose page and
// taps the rank button there, so each helper relies on the page the previous one left. The
// preference store and the data folder belong to the fixture, not to the host, so a second launch
// in the same test finds what the first one left behind.
class LeaderboardScenario : public ::testing::Test {
protected:
    void SetUp() override {
        // The test's own name is part of the folder, so two tests never share a games file;
        // clearing it first removes what an interrupted run may have left.
        dir = fs::path(::testing::TempDir()) /
              ("brickloft_rank_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// A launch of the game: the host with this machine's games service (its file in `dir`).
    std::unique_ptr<GameHost> launch() {
        CommandLine options;
        options.headless = true;
        options.adLoadSeconds = 0.0f;
        options.dataDir = dir.string();
        GameHost::Backends backends;
        // The host gets plain pointers to fixture members, so it must be destroyed before the
        // fixture is. A host held as a local of the test body meets this.
        backends.prefs = &prefs;
        backends.urlOpener = &urls;
        backends.clipboard = &clipboard;
        return std::make_unique<GameHost>(options, backends);
    }
    /// Frames until `done`, in real time too: the games service signs in on its own thread.
    static bool runUntil(GameHost& host, const std::function<bool()>& done, float seconds = 15) {
        return test_support::runUntilArrived(host, done, seconds);
    }
    static bool onHome(GameHost& host) {
        const UIHandler* ui = UIHandler::InstanceT();
        // Both pointers are tested before use because this is polled from the first frames on,
        // when neither object need exist yet.
        return TheStack::instance && host.world().activeScene().name() == IngameScene::NAME && ui &&
               ui->IsCurrMenu(typeid(UIHomeMenu));
    }
    static void tapAt(GameHost& host, engine::Vec2 p) {
        engine::Input::injectTap(p);
        host.tick();
    }
    /// A tap on a named button of a page, where it is on screen now.
    static void tapButton(GameHost& host, UIPage* page, const std::string& name) {
        for (engine::Button* b : page->getComponentsInChildren<engine::Button>(true)) {
            if (b->node()->name() != name) continue;
            const auto c = b->node()->getComponent<engine::RectTransform>()->worldCorners();
            // Corners 0 and 2 lie diagonally opposite, so their mean is the button's centre: (100,
            // 200) and (300, 260) give (200, 230).
            tapAt(host, (engine::Vec2(c[0]) + engine::Vec2(c[2])) * 0.5f);
            return;
        }
        // Records a failure without ending the test; no tap is sent in that case.
        ADD_FAILURE() << "no button " << name;
    }
    /// From the home page: a run of `drops` perfect drops, then a miss; waits for the lose page.
    static void playARun(GameHost& host, int drops) {
        // This tap only starts the run and drops nothing that scores, which is why 4 drops later
        // give a score of exactly 4.
        tapAt(host, {360, 400});
        host.run(30);
        for (int i = 0; i < drops; ++i) {
            // Placing the tile just before each tap makes the result independent of where its
            // swing has got to.
            game_test::offsetMovingTile(*TheStack::instance, 0);
            tapAt(host, {360, 400});
        }
        game_test::offsetMovingTile(*TheStack::instance, 1.0f);
        tapAt(host, {360, 400});
        ASSERT_TRUE(TheStack::instance->Dead());
        ASSERT_TRUE(runUntil(host, [] {
            const UILoseMenu* lose = UILoseMenu::instance.get();
            // Waiting for the transition to be nearly complete matters because the next tap aims
            // at a button's current corners, which could still be moving.
            return lose && lose->IsEnabled() && lose->TransitionFactor() > 0.99f;
        }));
    }

    fs::path dir;
    // Outlives each host, so preferences written in one launch are there for the next, as they
    // would be on a device.
    engine::MemoryPreferenceStore prefs;
    engine::RecordingUrlOpener urls;
    engine::MemoryClipboard clipboard;
};

TEST_F(LeaderboardScenario, ARunEndsAndRankOpensTheLeaderboardWithTheNewBestOnIt) {
    auto host = launch();
    ASSERT_TRUE(runUntil(*host, [&] { return onHome(*host); }));
    host->run(120);
    playARun(*host, 4);
    ASSERT_EQ(TheStack::instance->Score(), 4);
    PW::PWGPGSHandler* gpgs = PW::PWGPGSHandler::Instance();
    EXPECT_FALSE(gpgs->Authenticated()) << "a first launch does not sign in by itself";
    // Stops the test here if there is no pending table, since the next line dereferences it.
    ASSERT_TRUE(gpgs->m_leaderboardsPending);
    EXPECT_EQ(gpgs->m_leaderboardsPending->at(Info::GamesServices::LEADERBOARD_TOP_SCORE), 4) << "waiting";

    tapButton(*host, UILoseMenu::instance.get(), "LeaderboardButton");
    // Has to be read right after the tap's own frame: sign-in completes on another thread, and
    // later frames may already find it finished.
    EXPECT_TRUE(gpgs->Authenticating());
    ASSERT_TRUE(runUntil(*host, [] {
        const UILeaderboardMenu* page = UILeaderboardMenu::instance.get();
        return page && page->IsEnabled() && page->TransitionFactor() > 0.99f;
    }));
    const UILeaderboardMenu& page = *UILeaderboardMenu::instance;
    EXPECT_TRUE(gpgs->Authenticated());
    EXPECT_TRUE(gpgs->m_leaderboardsPending->empty()) << "sent on sign-in";
    ASSERT_TRUE(page.View().player);
    EXPECT_EQ(page.View().player->score, 4);
    // The house table holds 60 45 35 25 18 12 7 3: a best of 4 is eighth.
    EXPECT_EQ(page.View().player->rank, 8);
    // Ranks count from 1 and rows from 0, so rank 8 is row 7.
    EXPECT_EQ(page.HighlightedRow(), 7);
    EXPECT_EQ(page.m_rows[7].m_nameText->text(), "YOU");
    EXPECT_EQ(page.m_rows[7].m_scoreText->text(), "4");
    EXPECT_EQ(page.m_rows[0].m_scoreText->text(), "60");
    // Eight house entries plus the player's; the house score of 3 moves down to ninth.
    EXPECT_EQ(page.FilledRows(), 9);
    EXPECT_TRUE(UILoseMenu::instance->IsEnabled()) << "still there underneath";

    // The key is released only after a tick, so one frame sees it held down; the 40 frames that
    // follow let the board close.
    engine::Input::injectKeyDown(engine::Key::Back);
    host->tick();
    engine::Input::injectKeyUp(engine::Key::Back);
    host->run(40);
    EXPECT_FALSE(UILeaderboardMenu::instance->IsEnabled());
    EXPECT_TRUE(UIHandler::InstanceT()->IsCurrMenu(typeid(UILoseMenu)));
    EXPECT_TRUE(fs::exists(dir / "games.sqlite3"));
    EXPECT_TRUE(fs::exists(dir / "analytics.jsonl")) << "the session was recorded";
}

TEST_F(LeaderboardScenario, TheNextLaunchSignsInByItselfAndABetterRunGoesStraightToTheBoard) {
    {
        auto host = launch();
        ASSERT_TRUE(runUntil(*host, [&] { return onHome(*host); }));
        host->run(120);
        playARun(*host, 2);
        tapButton(*host, UILoseMenu::instance.get(), "LeaderboardButton");
        ASSERT_TRUE(runUntil(
            *host, [] { return UILeaderboardMenu::instance && UILeaderboardMenu::instance->IsEnabled(); }));
    }
    auto host = launch();
    ASSERT_TRUE(runUntil(*host, [&] {
        // No button has been tapped in this launch, so being authenticated here can only come from
        // the game signing in on its own.
        return onHome(*host) && PW::PWGPGSHandler::Instance()->Authenticated();
    })) << "the second launch signs in silently";
    host->run(120);
    playARun(*host, 5);
    tapButton(*host, UILoseMenu::instance.get(), "LeaderboardButton");
    EXPECT_FALSE(PW::PWGPGSHandler::Instance()->Authenticating()) << "signed in already: no sign-in";
    ASSERT_TRUE(runUntil(
        *host, [] { return UILeaderboardMenu::instance && UILeaderboardMenu::instance->IsEnabled(); }));
    const UILeaderboardMenu& page = *UILeaderboardMenu::instance;
    ASSERT_TRUE(page.View().player);
    EXPECT_EQ(page.View().player->score, 5);
    // A score of 5 falls between the house's 7 and 3, so it takes the same eighth place that 4
    // does in the other test.
    EXPECT_EQ(page.View().player->rank, 8);
    EXPECT_EQ(page.FilledRows(), 9) << "one entry for the player, the better score";
}

} // namespace
