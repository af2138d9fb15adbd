// A headless run starts no program: with a logging xdg-open first on PATH, every way the game
// opens an outside link (rating, the maker's page, an app's store page, an ad) leaves it unstarted.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "GameHost.h"
#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "engine/platform/XdgUrlOpener.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "promo/PWCrossPromotionHandler.h"
#include "services/PWHelper.h"
#include "support/GameHostFixture.h"
#include "ui/pages/AdLinkOpener.h"

namespace {

namespace fs = std::filesystem;

/// An xdg-open that notes each address in a file, put first on PATH for the test's lifetime.
class LoggingXdgOpen {
public:
    LoggingXdgOpen() {
        fs::create_directories(m_dir.path() / "bin");
        const fs::path program = m_dir.path() / "bin" / "xdg-open";
        std::ofstream(program) << "#!/bin/sh\necho \"$1\" >> '" << log().string() << "'\n";
        fs::permissions(program, fs::perms::owner_all);
        const char* path = std::getenv("PATH");
        m_oldPath = path ? path : "";
        setenv("PATH", ((m_dir.path() / "bin").string() + ":" + m_oldPath).c_str(), 1);
    }
    ~LoggingXdgOpen() { setenv("PATH", m_oldPath.c_str(), 1); }

    fs::path log() const { return m_dir.path() / "opened.txt"; }
    bool started() const { return fs::exists(log()); }

private:
    test_support::ScratchDataDir m_dir;
    std::string m_oldPath;
};

TEST(HeadlessOpener, TheLoggingOpenerOnPathIsWhatTheDesktopWouldStart) {
    LoggingXdgOpen xdg;
    engine::XdgUrlOpener desktop;
    ASSERT_TRUE(desktop.open("https://example.org/page"));
    desktop.waitAll();
    EXPECT_TRUE(xdg.started()) << "the check below could not fail";
}

TEST(HeadlessOpener, AHeadlessGameOpensLinksWithoutStartingAnyProgram) {
    LoggingXdgOpen xdg;
    test_support::ScratchDataDir data;
    engine::MemoryPreferenceStore prefs;
    prefs.setInt(PrefKeys::RUN_APP, 5); // the full-screen promotion's launches are behind it
    CommandLine options = test_support::headlessOptions();
    options.dataDir = data.path().string();
    options.autoplay = true;
    GameHost::Backends backends;
    backends.prefs = &prefs; // and no URL opener: the host picks the one the shipped game gets
    GameHost host(options, backends);
    host.addBotsIfAsked();
    host.run(600);

    PW::PWHelper::RateUs();
    PW::PWHelper::MoreGames();
    const PW::AppInfo app("orbitdash", "com.pexwood.orbitdash", nullptr);
    PW::PWCrossPromotionHandler::OpenStoreLink(&app);
    AdLinkOpener::Current().OpenLink("https://ads.example/landing");
    host.run(60);
    EXPECT_FALSE(xdg.started()) << "a headless run started the desktop's opener";
}

} // namespace
