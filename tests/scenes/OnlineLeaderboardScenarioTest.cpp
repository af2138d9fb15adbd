// The shipped game on a real brickloft-server (embedded store, loopback): a new best is proven by
// the session's replay and shows on the shared board; what cannot be sent waits on disk for the
// next launch and goes once; a score the server does not verify is never sent again; a new name
// waits on disk the same way, and one the server refuses is dropped.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <thread>
#include <typeinfo>

#include "GameHost.h"
#include "OnlineServices.h"
#include "engine/platform/MemoryClipboard.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/games/PendingRenames.h"
#include "engine/platform/games/ServerGamesService.h"
#include "engine/platform/games/SubmissionQueue.h"
#include "engine/prefs/OpenPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageIo.h"
#include "engine/replay/ReplayFile.h"
#include "engine/runtime/Input.h"
#include "engine/scene/World.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/TheStack.h"
#include "promo/PWCrossPromotionHandler.h"
#include "scenes/IngameScene.h"
#include "services/HRemoteCfg.h"
#include "support/ChildProcess.h"
#include "support/GlScreenshotContext.h"
#include "support/LeaderboardServerProcess.h"
#include "support/LoopbackScenario.h"
#include "ui/UIHandler.h"
#include "ui/pages/UIHomeMenu.h"
#include "ui/pages/UILeaderboardMenu.h"
#include "ui/pages/UILoseMenu.h"
#include "ui/pages/UINamePage.h"

namespace fs = std::filesystem;
using test_support::LeaderboardServerProcess;

namespace {

class OnlineLeaderboardScenario : public ::testing::Test {
protected:
    void SetUp() override {
        dir = fs::path(::testing::TempDir()) /
              ("brickloft_online_" +
               std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    /// A launch of the shipped game with its own stores in `data`, on the server at `url`.
    std::unique_ptr<GameHost> launch(const fs::path& data, const std::string& url,
                                     test_support::GlScreenshotContext* gl = nullptr) {
        CommandLine options;
        options.headless = true;
        options.adLoadSeconds = 0.0f;
        options.dataDir = data.string();
        options.server = url;
        GameHost::Backends backends;
        backends.urlOpener = &urls;
        backends.clipboard = &clipboard;
        if (gl) {
            backends.window = &gl->window();
            backends.renderer = &gl->renderer();
        }
        return std::make_unique<GameHost>(options, backends);
    }
    /// Frames until `done`, in real time too: the server answers from another process.
    static bool runUntil(GameHost& host, const std::function<bool()>& done, float seconds = 60) {
        return test_support::runUntilArrived(host, done, seconds);
    }
    static bool onHome(GameHost& host) {
        const UIHandler* ui = UIHandler::InstanceT();
        return TheStack::instance && host.world().activeScene().name() == IngameScene::NAME && ui &&
               ui->IsCurrMenu(typeid(UIHomeMenu));
    }
    /// A tap between frames, as a player's: it is part of the session's replay.
    static void tap(GameHost& host, engine::Vec2 p) {
        engine::Input::injectTap(p);
        host.tick();
    }
    static void tapButton(GameHost& host, UIPage* page, const std::string& name) {
        for (engine::Button* b : page->getComponentsInChildren<engine::Button>(true)) {
            if (b->node()->name() != name) continue;
            const auto c = b->node()->getComponent<engine::RectTransform>()->worldCorners();
            tap(host, (engine::Vec2(c[0]) + engine::Vec2(c[2])) * 0.5f);
            return;
        }
        ADD_FAILURE() << "no button " << name;
    }
    /// How far the swinging tile is from the tile below, and the tower's width, along its axis.
    static float offset() {
        const TheStack& s = *TheStack::instance;
        const int axis = s.m_bIsMovingOnX ? 0 : 2;
        return s.MovingTile()->localPosition()[axis] - s.m_vLastTilePosition[axis];
    }
    static float width() {
        const TheStack& s = *TheStack::instance;
        return s.m_bIsMovingOnX ? s.m_vStackBounds.x : s.m_vStackBounds.y;
    }
    /// From the home page: `drops` drops where the tile lines up, then one that misses, each a
    /// player's tap at the moment the tile is there. Waits for the lose page.
    static void playARun(GameHost& host, int drops) {
        tap(host, {360, 400});
        host.run(30);
        for (int i = 0; i < drops; ++i) {
            ASSERT_TRUE(runUntil(
                host, [] { return std::abs(offset()) < 0.08f * width(); }, 20));
            tap(host, {360, 400});
        }
        ASSERT_TRUE(runUntil(
            host, [] { return std::abs(offset()) > 1.05f * width(); }, 20));
        tap(host, {360, 400});
        ASSERT_TRUE(runUntil(host, [] {
            const UILoseMenu* lose = UILoseMenu::instance.get();
            return lose && lose->IsEnabled() && lose->TransitionFactor() > 0.99f;
        }));
        ASSERT_EQ(TheStack::instance->Score(), drops);
    }
    /// RANK on the lose page, then the name page's first showing: `name` typed over the default.
    static void openBoardAs(GameHost& host, const std::string& name) {
        tapButton(host, UILoseMenu::instance.get(), "LeaderboardButton");
        ASSERT_TRUE(runUntil(host, [] { return UINamePage::instance && UINamePage::instance->IsEnabled(); }));
        EXPECT_EQ(UINamePage::instance->Text().rfind("Player ", 0), 0u) << "a default name to keep";
        for (int i = 0; i < 20; ++i)
            engine::Input::injectText(engine::Input::kBackspace);
        for (const char c : name)
            engine::Input::injectText(static_cast<char32_t>(c));
        host.tick();
        ASSERT_EQ(UINamePage::instance->Text(), name);
        tapButton(host, UINamePage::instance.get(), "OkButton");
    }
    /// From the board page back to the home page, through the lose page.
    static void backHome(GameHost& host) {
        tapButton(host, UILeaderboardMenu::instance.get(), "BackButton");
        ASSERT_TRUE(runUntil(host, [] {
            const UILoseMenu* lose = UILoseMenu::instance.get();
            return lose && lose->IsEnabled() && lose->TransitionFactor() > 0.99f;
        }));
        tapButton(host, UILoseMenu::instance.get(), "HomeButton");
        ASSERT_TRUE(runUntil(host, [&] { return onHome(host); }));
        host.run(60);
    }
    /// The settings bar's person button on the home page, then the name page: the name in use
    /// (`current`) edited to `name`.
    static void renameFromHome(GameHost& host, const std::string& current, const std::string& name) {
        tapButton(host, UIHomeMenu::instance.get(), "SettingsButton");
        host.run(60);
        tapButton(host, UIHomeMenu::instance.get(), "NameButton");
        ASSERT_TRUE(runUntil(host, [] { return UINamePage::instance && UINamePage::instance->IsEnabled(); }));
        EXPECT_EQ(UINamePage::instance->Text(), current) << "the name in use, to change";
        std::size_t kept = 0;
        while (kept < current.size() && kept < name.size() && current[kept] == name[kept])
            ++kept;
        for (std::size_t i = kept; i < current.size(); ++i)
            engine::Input::injectText(engine::Input::kBackspace);
        for (const char c : name.substr(kept))
            engine::Input::injectText(static_cast<char32_t>(c));
        host.tick();
        ASSERT_EQ(UINamePage::instance->Text(), name);
        tapButton(host, UINamePage::instance.get(), "OkButton");
    }
    static long renames(const LeaderboardServerProcess& server, int code) {
        return server.counter("brickloft_requests_total{route=\"rename\",code=\"" + std::to_string(code) +
                              "\"}");
    }
    static long registrations(const LeaderboardServerProcess& server) {
        return server.counter(R"(brickloft_requests_total{route="players",code="201"})");
    }
    static const UILeaderboardMenu& board() { return *UILeaderboardMenu::instance; }
    static bool boardIs(engine::LeaderboardView::Status status) {
        const UILeaderboardMenu* page = UILeaderboardMenu::instance.get();
        return page && page->IsEnabled() && page->View().online && page->View().status == status;
    }
    static engine::ServerGamesService& service(GameHost& host) { return *host.online().server(); }
    static std::size_t queued(const fs::path& data) {
        std::size_t n = 0;
        std::error_code ec;
        for (const auto& f : fs::directory_iterator(data / engine::SubmissionQueue::kFolderName, ec))
            n += f.path().extension() == ".json";
        return n;
    }

    fs::path dir;
    engine::RecordingUrlOpener urls;
    engine::MemoryClipboard clipboard;
};

/// The server serves the remote configuration and the promotion too: the game takes both from it
/// (no address of their own given), and the session that fetched them is still proven.
TEST_F(OnlineLeaderboardScenario, ANewBestIsVerifiedAndTheSharedBoardShowsItInGold) {
    std::ofstream(dir / "config.json") << R"({"VIDEO_REWARDED_COINS": 77})";
    LeaderboardServerProcess server(dir / "server", {"--config", (dir / "config.json").string(), "--promo",
                                                     BRICKLOFT_SOURCE_DIR "/sample/promotion"});
    auto host = launch(dir / "game", server.url());
    ASSERT_TRUE(runUntil(*host, [&] {
        const PW::PWCrossPromotionHandler* promotion = PW::PWCrossPromotionHandler::Instance();
        return onHome(*host) && !HRemoteCfg::IsPending && promotion && !promotion->IsFetching();
    }));
    EXPECT_EQ(HRemoteCfg::GetInt("VIDEO_REWARDED_COINS"), 77) << "the server's configuration";
    EXPECT_EQ(PW::PWCrossPromotionHandler::Instance()->GetAppCount(), 3) << "the server's promotion";
    EXPECT_EQ(server.counter(R"(brickloft_requests_total{route="config",code="200"})"), 1);
    host->run(60);
    playARun(*host, 3);
    openBoardAs(*host, "Alice");
    ASSERT_TRUE(runUntil(*host, [] {
        return boardIs(engine::LeaderboardView::Status::Ready) && board().View().player &&
               board().View().player->score == 3;
    })) << "the verified best on the board";
    EXPECT_EQ(server.submissions(200), 1);
    EXPECT_EQ(board().HighlightedRow(), 0);
    // The board shows names in its capitals; the server keeps them as they were typed.
    EXPECT_EQ(board().m_rows[0].m_nameText->text(), "ALICE");
    EXPECT_EQ(board().m_rows[0].m_scoreText->text(), "3");
    EXPECT_EQ(board().m_subtitleText->text(), "YOU #1 of 1");
    const std::string top = server.get("/v1/boards/CgkIbrickloftTOPSC/top");
    EXPECT_NE(top.find("\"name\":\"Alice\""), std::string::npos) << top;
    EXPECT_NE(top.find("\"score\":3"), std::string::npos) << top;
    EXPECT_EQ(queued(dir / "game"), 0u) << "nothing waits once the server has answered";
    // The session holds what play depends on (the configuration, the list, the pictures), not the
    // server's own answers: never the token it gave.
    std::optional<std::string> replay;
    bool handed = false;
    host->requestSessionReplay([&](std::optional<std::string> r) {
        replay = std::move(r);
        handed = true;
    });
    ASSERT_TRUE(runUntil(*host, [&] { return handed; }));
    ASSERT_TRUE(replay);
    const std::string token = service(*host).player().token;
    ASSERT_EQ(token.size(), 43u);
    std::string error;
    const auto file = engine::ReplayFile::parse(*replay, error);
    ASSERT_TRUE(file) << error;
    std::string answers;
    for (const engine::ReplayAnswer& a : file->answers)
        answers.append(a.bytes.begin(), a.bytes.end());
    EXPECT_NE(answers.find("VIDEO_REWARDED_COINS"), std::string::npos);
    EXPECT_NE(answers.find("APPLIST"), std::string::npos);
    EXPECT_EQ(answers.find(token), std::string::npos) << "the token is in the session's replay";
    EXPECT_EQ(answers.find("Alice"), std::string::npos) << "the board is in the session's replay";
    const auto mode = fs::status(dir / "game" / engine::ServerIdentity::kFileName).permissions();
    EXPECT_EQ(mode & (fs::perms::group_all | fs::perms::others_all), fs::perms::none)
        << "the token is the player's";
}

TEST_F(OnlineLeaderboardScenario, ABestMadeWhileTheServerIsDownIsSentAtTheNextLaunchExactlyOnce) {
    int port = 0;
    {
        LeaderboardServerProcess probe(dir / "server");
        port = probe.port();
    } // down: the game finds nobody there
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    {
        auto host = launch(dir / "game", url);
        ASSERT_TRUE(runUntil(*host, [&] { return onHome(*host); }));
        host->run(60);
        playARun(*host, 2);
        openBoardAs(*host, "Bob");
        ASSERT_TRUE(runUntil(*host, [] { return boardIs(engine::LeaderboardView::Status::Offline); }));
        EXPECT_EQ(board().m_subtitleText->text(), "OFFLINE");
        EXPECT_EQ(board().m_emptyText->text(), UILeaderboardMenu::kOfflineText);
        EXPECT_TRUE(board().m_emptyText->node()->activeSelf());
        EXPECT_EQ(board().FilledRows(), 0);
        ASSERT_TRUE(runUntil(*host, [&] { return queued(dir / "game") == 1; })) << "kept on disk";
    }
    LeaderboardServerProcess server(dir / "server", {}, port);
    {
        auto host = launch(dir / "game", url);
        ASSERT_TRUE(runUntil(*host, [&] { return server.submissions(200) == 1 && service(*host).idle(); }))
            << "sent at the launch that reaches the server";
        EXPECT_EQ(queued(dir / "game"), 0u);
    }
    {
        auto host = launch(dir / "game", url);
        ASSERT_TRUE(runUntil(*host, [&] { return onHome(*host) && service(*host).idle(); }));
        host->run(60);
    }
    EXPECT_EQ(server.submissions(200), 1) << "exactly once";
    const std::string top = server.get("/v1/boards/CgkIbrickloftTOPSC/top");
    EXPECT_NE(top.find("{\"name\":\"Bob\",\"player\":1,\"rank\":1,\"score\":2}"), std::string::npos) << top;
}

TEST_F(OnlineLeaderboardScenario, AScoreTheServerDoesNotVerifyIsDroppedAndNeverSentAgain) {
    // This server verifies only sessions shorter than the one that reaches the lose page.
    LeaderboardServerProcess server(dir / "server", {"--max-frames", "60"});
    {
        auto host = launch(dir / "game", server.url());
        ASSERT_TRUE(runUntil(*host, [&] { return onHome(*host); }));
        host->run(60);
        playARun(*host, 2);
        openBoardAs(*host, "Carol");
        ASSERT_TRUE(runUntil(*host, [&] { return server.submissions(422) == 1 && service(*host).idle(); }));
        EXPECT_EQ(queued(dir / "game"), 0u) << "dropped";
        EXPECT_EQ(service(*host).player().settled.at("CgkIbrickloftTOPSC"), 2) << "answered for good";
    }
    auto host = launch(dir / "game", server.url());
    ASSERT_TRUE(runUntil(*host, [&] { return onHome(*host) && service(*host).idle(); }));
    host->run(60);
    EXPECT_EQ(server.submissions(422), 1) << "not sent again";
    EXPECT_EQ(server.submissions(200), 0);
}

TEST_F(OnlineLeaderboardScenario, ANameChangedFromTheSettingsBarIsTheOneTheBoardShows) {
    LeaderboardServerProcess server(dir / "server");
    auto host = launch(dir / "game", server.url());
    ASSERT_TRUE(runUntil(*host, [&] { return onHome(*host); }));
    host->run(60);
    playARun(*host, 2);
    if (HasFatalFailure()) return;
    openBoardAs(*host, "Alice");
    ASSERT_TRUE(runUntil(*host, [] {
        return boardIs(engine::LeaderboardView::Status::Ready) && board().View().player &&
               board().TransitionFactor() > 0.99f;
    }));
    backHome(*host);
    renameFromHome(*host, "Alice", "Alicia");
    EXPECT_EQ(service(*host).playerName(), "Alicia") << "the player's at once";
    ASSERT_TRUE(runUntil(*host, [&] { return renames(server, 200) == 1 && service(*host).idle(); }))
        << "the server learns the new name";
    const std::string top = server.get("/v1/boards/CgkIbrickloftTOPSC/top");
    EXPECT_NE(top.find("\"name\":\"Alicia\""), std::string::npos) << top;
    EXPECT_EQ(service(*host).player().name, "Alicia");
}

TEST_F(OnlineLeaderboardScenario, ARenameMadeWhileTheServerIsDownWaitsOnDiskAndReachesItOnce) {
    auto server = std::make_unique<LeaderboardServerProcess>(dir / "server");
    const int port = server->port();
    const std::string url = server->url();
    const fs::path data = dir / "game";
    const fs::path pending = data / engine::PendingRenames::kFileName;
    {
        auto host = launch(data, url);
        ASSERT_TRUE(runUntil(*host, [&] { return onHome(*host); }));
        host->run(60);
        playARun(*host, 2);
        if (HasFatalFailure()) return;
        openBoardAs(*host, "Dave");
        ASSERT_TRUE(runUntil(*host, [] {
            return boardIs(engine::LeaderboardView::Status::Ready) && board().View().player;
        })) << "registered, with a score";
    }
    server.reset(); // down: the rename finds nobody there
    {
        auto host = launch(data, url);
        ASSERT_TRUE(runUntil(*host, [&] { return onHome(*host); }));
        host->run(60);
        renameFromHome(*host, "Dave", "Davina");
        EXPECT_EQ(service(*host).playerName(), "Davina") << "the player's at once";
        EXPECT_EQ(service(*host).player().name, "Dave") << "the server's, until it takes the new one";
        ASSERT_TRUE(runUntil(*host, [&] { return service(*host).idle() && fs::exists(pending); }))
            << "kept on disk";
        const auto mode = fs::status(pending).permissions();
        EXPECT_EQ(mode & (fs::perms::group_all | fs::perms::others_all), fs::perms::none);
    }
    {
        // A launch that cannot reach the server either: the name is still the player's, and waits.
        auto host = launch(data, url);
        EXPECT_EQ(service(*host).playerName(), "Davina");
        ASSERT_TRUE(runUntil(*host, [&] { return onHome(*host) && service(*host).idle(); }));
        host->run(30);
        EXPECT_TRUE(fs::exists(pending));
    }
    server = std::make_unique<LeaderboardServerProcess>(dir / "server", std::vector<std::string>{}, port);
    {
        auto host = launch(data, url);
        ASSERT_TRUE(runUntil(*host, [&] {
            return renames(*server, 200) == 1 && service(*host).idle() && !fs::exists(pending);
        })) << "sent at the launch that reaches the server";
        EXPECT_EQ(service(*host).player().name, "Davina");
    }
    {
        auto host = launch(data, url);
        ASSERT_TRUE(runUntil(*host, [&] { return onHome(*host) && service(*host).idle(); }));
        host->run(60);
        EXPECT_EQ(service(*host).playerName(), "Davina");
    }
    EXPECT_EQ(renames(*server, 200), 1) << "exactly once";
    EXPECT_EQ(registrations(*server), 0) << "the player the server knows";
    const std::string top = server->get("/v1/boards/CgkIbrickloftTOPSC/top");
    EXPECT_NE(top.find("{\"name\":\"Davina\",\"player\":1,\"rank\":1,\"score\":2}"), std::string::npos)
        << top;
}

/// A new name an earlier launch kept for a player who had chosen one but never reached the
/// server: the player registers first, then the name is sent; one the server refuses (the rules
/// of this build do not allow it, nor do the server's) is dropped and never sent again, and the
/// player keeps the name the server has.
TEST_F(OnlineLeaderboardScenario, AKeptNameIsSentAfterRegisteringAndARefusedOneIsNotRetried) {
    struct Case {
        const char* name;
        int code;
    };
    for (const Case c : {Case{"Greta", 200}, Case{"x", 400}}) {
        SCOPED_TRACE(c.name);
        const fs::path data = dir / ("game-" + std::to_string(c.code));
        LeaderboardServerProcess server(dir / ("server-" + std::to_string(c.code)));
        {
            auto prefs = engine::openPreferenceStore(data / "prefs.sqlite3");
            prefs->setInt(engine::ServerGamesService::kNamedKey, 1);
            engine::PendingRenames renames(data / engine::PendingRenames::kFileName);
            std::string error;
            ASSERT_TRUE(renames.keep(server.url(), std::string(c.name), error)) << error;
        }
        std::string kept;
        {
            auto host = launch(data, server.url());
            EXPECT_EQ(service(*host).playerName(), c.name) << "the player's from the start";
            ASSERT_TRUE(runUntil(*host, [&] {
                return renames(server, c.code) == 1 && service(*host).idle() &&
                       !fs::exists(data / engine::PendingRenames::kFileName);
            }));
            EXPECT_EQ(registrations(server), 1) << "registered first";
            kept = service(*host).player().name;
            EXPECT_EQ(service(*host).playerName(), kept);
            if (c.code == 200)
                EXPECT_EQ(kept, c.name);
            else
                EXPECT_EQ(kept.rfind("Player ", 0), 0u) << "the name the server has: " << kept;
        }
        auto host = launch(data, server.url());
        EXPECT_EQ(service(*host).playerName(), kept);
        ASSERT_TRUE(runUntil(*host, [&] { return onHome(*host) && service(*host).idle(); }));
        host->run(60);
        EXPECT_EQ(renames(server, c.code), 1) << "not sent again";
        EXPECT_EQ(renames(server, c.code == 200 ? 400 : 200), 0);
        EXPECT_EQ(registrations(server), 1);
    }
}

/// A server whose store was reset does not know the player's token: the player registers again,
/// once, and the new name goes after.
TEST_F(OnlineLeaderboardScenario, ARenameWithATokenTheServerNoLongerKnowsRegistersAgainOnce) {
    const fs::path data = dir / "game";
    int port = 0;
    std::string url;
    {
        LeaderboardServerProcess before(dir / "server-before");
        port = before.port();
        url = before.url();
        {
            auto prefs = engine::openPreferenceStore(data / "prefs.sqlite3");
            prefs->setInt(engine::ServerGamesService::kNamedKey, 1);
            engine::PendingRenames renames(data / engine::PendingRenames::kFileName);
            std::string error;
            ASSERT_TRUE(renames.keep(url, std::string("Irene"), error)) << error;
        }
        auto host = launch(data, url);
        ASSERT_TRUE(runUntil(*host, [&] { return renames(before, 200) == 1 && service(*host).idle(); }));
    }
    LeaderboardServerProcess server(dir / "server-after", {}, port);
    {
        engine::PendingRenames renames(data / engine::PendingRenames::kFileName);
        std::string error;
        ASSERT_TRUE(renames.keep(url, std::string("Irena"), error)) << error;
    }
    auto host = launch(data, url);
    ASSERT_TRUE(runUntil(*host, [&] { return renames(server, 200) == 1 && service(*host).idle(); }));
    EXPECT_EQ(renames(server, 401), 1);
    EXPECT_EQ(registrations(server), 1) << "registered again, once";
    EXPECT_EQ(service(*host).player().name, "Irena");
    EXPECT_FALSE(fs::exists(data / engine::PendingRenames::kFileName));
}

/// Two players from two data folders on one board, drawn through GL (the offscreen driver): the
/// second one's view, with their row in gold under the first's.
TEST_F(OnlineLeaderboardScenario, TwoPlayersFromTwoDataFoldersShareTheBoardOnScreen) {
    test_support::GlScreenshotContext context(540, 960);
    if (!context.ready()) GTEST_SKIP() << context.skipReason();
    LeaderboardServerProcess server(dir / "server");
    {
        auto host = launch(dir / "alice", server.url());
        ASSERT_TRUE(runUntil(*host, [&] { return onHome(*host); }));
        host->run(60);
        playARun(*host, 4);
        openBoardAs(*host, "Alice");
        ASSERT_TRUE(runUntil(*host, [&] { return server.submissions(200) == 1; }));
    }
    auto host = launch(dir / "bob", server.url(), &context);
    ASSERT_TRUE(runUntil(*host, [&] { return onHome(*host); }));
    host->run(60);
    playARun(*host, 2);
    openBoardAs(*host, "Bob");
    ASSERT_TRUE(runUntil(*host, [] {
        return boardIs(engine::LeaderboardView::Status::Ready) && board().View().player &&
               board().FilledRows() == 2 && board().TransitionFactor() > 0.99f;
    }));
    host->run(20);
    EXPECT_EQ(board().m_rows[0].m_nameText->text(), "ALICE");
    EXPECT_EQ(board().m_rows[1].m_nameText->text(), "BOB");
    EXPECT_EQ(board().HighlightedRow(), 1);
    EXPECT_EQ(board().m_subtitleText->text(), "YOU #2 of 2");

    engine::Image image;
    ASSERT_TRUE(context.renderer().readPixels(image));
    const char* shots = std::getenv("BRICKLOFT_SCREENSHOT_DIR");
    const auto png = fs::path(shots ? shots : ::testing::TempDir()) / "online_board_two_players.png";
    EXPECT_TRUE(engine::writePng(png.string(), image)) << png;
    std::cout << "screenshot: " << png.string() << "\n";
    // The player's row is gold: a band of it across the table.
    int gold = 0;
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const engine::Rgba8 c = image.at(x, y);
            gold += c.r > 230 && c.g > 170 && c.g < 215 && c.b < 110;
        }
    EXPECT_GT(gold, 540 * 20) << "the player's gold row";
}

/// The game as a process of its own, killed with SIGKILL once its best is queued (the server is
/// down, so nothing is sent before): the next launch finds it and sends it, once.
TEST_F(OnlineLeaderboardScenario, AKillAfterQueueingLosesNothingAndTheNextLaunchSendsItOnce) {
    int port = 0;
    {
        LeaderboardServerProcess probe(dir / "server", {"--accept-bot-sessions"});
        port = probe.port();
    }
    const std::string url = "http://127.0.0.1:" + std::to_string(port);
    const fs::path data = dir / "game";
    {
        // A player who chose a name in an earlier session: scores go out without asking.
        auto prefs = engine::openPreferenceStore(data / "prefs.sqlite3");
        prefs->setInt(engine::ServerGamesService::kNamedKey, 1);
    }
    const std::vector<std::string> args{"--headless", "--autoplay", "--autoplay-error", "0.5",
                                        "--frames",   "0",          "--data-dir",       data.string(),
                                        "--server",   url};
    {
        test_support::ChildProcess game(BRICKLOFT_GAME_BINARY, args, dir, "killed");
        ASSERT_TRUE(test_support::waitUntil([&] { return queued(data) == 1; }, std::chrono::seconds(120)))
            << game.err();
        game.signal(SIGKILL);
        ASSERT_TRUE(game.wait(std::chrono::seconds(20)));
    }
    LeaderboardServerProcess server(dir / "server", {"--accept-bot-sessions"}, port);
    test_support::ChildProcess again(
        BRICKLOFT_GAME_BINARY, {"--headless", "--frames", "0", "--data-dir", data.string(), "--server", url},
        dir, "again");
    ASSERT_TRUE(test_support::waitUntil([&] { return server.submissions(200) == 1 && queued(data) == 0; },
                                        std::chrono::seconds(120)))
        << again.err();
    again.signal(SIGTERM);
    ASSERT_TRUE(again.wait(std::chrono::seconds(30)));
    EXPECT_EQ(server.submissions(200), 1);
    EXPECT_EQ(server.submissions(422), 0);
}

} // namespace
