// The handler against a loopback server with the sample folder: list, pictures, the cache on a
// second launch, failures, hostile lists, the show switch and the installed check.
#include <gtest/gtest.h>

#include "PromoTestKit.h"
#include "engine/net/ManualWebRequests.h"
#include "promo/PWDownloadImage.h"
#include "promo/PWDownloadText.h"
#include "promo/UIPWCrossPromotionBanner.h"

namespace {

using PW::PWCrossPromotionHandler;

std::string listPath() {
    return std::string(promotest::kSamplePath) + "applist_android.txt";
}

// Keeps the order of m_apps, so comparing the result checks the order of the apps as well as which
// ones are there.
std::vector<std::string> appNames(const PWCrossPromotionHandler& h) {
    std::vector<std::string> names;
    for (const auto& app : h.m_apps)
        names.push_back(app->m_name);
    return names;
}

// The tests rely on this order too: m_apps[1] and GetApp(7) are expected to be orbitdash.
const std::vector<std::string> kSampleNames = {"paperkite", "orbitdash", "pondhop"};

TEST(CrossPromotionHandler, MakesItsTwoDownloadersAndAsksForTheListWithItsQuery) {
    engine::ManualWebRequests manual;
    // Declared before the world, so it is destroyed after it: the world's app is given the address
    // of this system.
    engine::WebRequestSystem manualSystem(manual);
    promotest::PromoWorld w("https://promo.test/");
    w.platform.web = &manual;
    w.install();
    w.h.app.addSystem(&manualSystem);
    PWCrossPromotionHandler* h = PWCrossPromotionHandler::Instance();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(h->node()->name(), "PWCrossPromotionHandler(Singleton)");
    ASSERT_TRUE(h->m_textDownloader && h->m_imageDownloader);
    EXPECT_EQ(h->m_textDownloader->node()->name(), "TextDownloader");
    EXPECT_EQ(h->m_imageDownloader->node()->name(), "ImageDownloader");
    EXPECT_EQ(h->m_textDownloader->node()->parent(), h->node());
    EXPECT_FALSE(h->IsAllAppInstalled()) << "still loading";
    w.h.frames(2);
    ASSERT_EQ(manual.requested().size(), 1u);
    EXPECT_EQ(manual.requested()[0],
              "https://promo.test/site/zuvizovevirare/applist_android.txt?attredirects=0&d=1");
    EXPECT_EQ(PWCrossPromotionHandler::PictureURL("a b"),
              "https://promo.test/site/zuvizovevirare/a%20b.png?attredirects=0&d=1");
}

TEST(CrossPromotionHandler, DownloadsTheListAndEveryPictureAndCachesThem) {
    test::LoopbackServer server;
    promotest::serveSample(server);
    promotest::PromoWorld w(server.url(""));
    PWCrossPromotionHandler* h = w.handlerWhenDone();
    EXPECT_EQ(appNames(*h), kSampleNames) << "the own entry is never promoted";
    EXPECT_TRUE(h->IsAvailable());
    EXPECT_EQ(h->m_remainingCounter, 5);
    EXPECT_EQ(server.hits(listPath()), 1);
    EXPECT_EQ(promotest::pictureHits(server), 3);
    for (const auto& app : h->m_apps) {
        ASSERT_TRUE(app->m_image);
        EXPECT_EQ(app->m_image->name, app->m_name);
        EXPECT_EQ(app->m_image->width(), 600);
        EXPECT_TRUE(
            std::filesystem::exists(w.platform.cacheDir / ("crosspromotion_" + app->m_name + ".png")));
    }
    EXPECT_EQ(h->GetApp(7)->m_name, "orbitdash") << "7 modulo 3";
    EXPECT_EQ(h->GetApp(0)->GetStoreLink(),
              "https://play.google.com/store/apps/details?id=com.pexwood.paperkite");
    // Loading is over and w.installed is empty, so this false comes from the apps and not from a
    // download still running.
    EXPECT_FALSE(h->IsAllAppInstalled());
}

TEST(CrossPromotionHandler, TheGamesOwnEntryIsNeverPromotedEvenWhenItHasAPicture) {
    test::LoopbackServer server;
    promotest::serveSample(server);
    const std::string ownPicture = std::string(promotest::kSamplePath) + "brickloft.png";
    // Served with a real picture, so a request for it would succeed. If the app is missing from
    // the result, a failed download cannot be the reason.
    server.text(ownPicture, promotest::sampleFile("paperkite.png"), 200, "image/png");
    promotest::PromoWorld w(server.url(""));
    // A packaged picture under the game's own name would serve it without a download, too.
    auto* banner = w.h.world.createNode("Banner")->addComponent<UIPWCrossPromotionBanner>();
    auto packaged = std::make_shared<engine::UiTexture>(4, 2);
    packaged->name = "brickloft";
    banner->m_textures.push_back(packaged);
    // The banner and its texture are in place before this call makes the handler, so they are
    // there to be found when it looks for pictures.
    PWCrossPromotionHandler* h = w.handlerWhenDone();
    EXPECT_EQ(appNames(*h), kSampleNames);
    EXPECT_EQ(server.hits(ownPicture), 0) << "its picture is never asked for";
    // Six indices go twice round the three apps, since GetApp wraps: 3, 4 and 5 give the same apps
    // as 0, 1 and 2.
    for (int i = 0; i < 6; ++i)
        EXPECT_NE(h->GetApp(i)->GetBundleID(), "com.pexwood.brickloft");
}

TEST(CrossPromotionHandler, ASecondLaunchIsServedFromTheCacheWithNoPictureRequest) {
    test::LoopbackServer server;
    promotest::serveSample(server);
    // Outlives both worlds. A world's own scratch folder is removed with it, which would take the
    // cache away before the second launch.
    promotest::Scratch keep;
    {
        // The inner block ends the first launch before the second starts. The world's destructor
        // uninstalls the platform, so a first world that lived longer would take away the second
        // one's.
        promotest::PromoWorld first(server.url(""));
        first.platform.cacheDir = keep.path() / "cache";
        first.install();
        EXPECT_EQ(first.handlerWhenDone()->GetAppCount(), 3);
    }
    promotest::PromoWorld second(server.url(""));
    second.platform.cacheDir = keep.path() / "cache";
    second.install();
    PWCrossPromotionHandler* h = second.handlerWhenDone();
    EXPECT_EQ(appNames(*h), kSampleNames);
    // The server counts over both launches: 1 + 1 = 2 for the list, 3 + 0 = 3 for the pictures.
    EXPECT_EQ(server.hits(listPath()), 2) << "the list is asked for at every launch";
    EXPECT_EQ(promotest::pictureHits(server), 3) << "pictures only at the first";
}

TEST(CrossPromotionHandler, AnUnreachableHostEndsWithNoAppsAndNothingMoreToDo) {
    promotest::PromoWorld w("http://127.0.0.1:1");
    PWCrossPromotionHandler* h = w.handlerWhenDone();
    EXPECT_TRUE(h->m_textDownloader->IsFailed());
    EXPECT_FALSE(h->IsAvailable());
    // With m_apps empty the answer is true once loading has ended, while it is false during
    // loading. A caller can't read it as proof that something is installed.
    EXPECT_TRUE(h->IsAllAppInstalled()) << "finished, and no app";
    EXPECT_EQ(w.web.active(), 0u);
    EXPECT_EQ(w.h.world.routines().count(), 0u) << "no routine left running";
}

TEST(CrossPromotionHandler, WithNoHostNothingIsRequested) {
    engine::ManualWebRequests manual;
    engine::WebRequestSystem manualSystem(manual);
    promotest::PromoWorld w("");
    w.platform.web = &manual;
    w.install();
    w.h.app.addSystem(&manualSystem);
    PWCrossPromotionHandler* h = PWCrossPromotionHandler::Instance();
    w.h.frames(10);
    EXPECT_TRUE(manual.requested().empty());
    EXPECT_TRUE(h->m_finished);
    EXPECT_FALSE(h->IsAvailable());
}

TEST(CrossPromotionHandler, AHostileListPromotesOnlyItsPlainNamesAndWritesOnlyInTheCache) {
    test::LoopbackServer server;
    const std::string root = promotest::kSamplePath;
    // Each of the first five entries is bad in its own way: steps to a parent folder, an absolute
    // path, percent escapes, a name of 200 characters, and a good name with a bad bundle id. The
    // last entry is well formed and has to survive its neighbours.
    server.text(listPath(),
                "APPLIST android\n{\n"
                "APP ../../escaped com.x.a\n"
                "APP /tmp/brickloft_promo_abs com.x.b\n"
                "APP %2e%2e%2fescaped com.x.c\n"
                "APP " +
                    std::string(200, 'y') +
                    " com.x.d\n"
                    "APP paperkite ../../com.x.e\n"
                    "APP pondhop com.pexwood.pondhop\n}\n",
                200, "text/plain");
    server.text(root + "pondhop.png", promotest::sampleFile("pondhop.png"), 200, "image/png");
    promotest::PromoWorld w(server.url(""));
    PWCrossPromotionHandler* h = w.handlerWhenDone();
    EXPECT_EQ(appNames(*h), std::vector<std::string>{"pondhop"});
    EXPECT_EQ(h->m_tempList.size(), 1u);
    // Looks through the whole scratch folder, which is the parent of the cache, so a file written
    // beside the cache would show up as well.
    EXPECT_EQ(promotest::filesBelow(w.scratch.path()),
              std::vector<std::string>{"cache/crosspromotion_pondhop.png"});
    EXPECT_FALSE(std::filesystem::exists("/tmp/brickloft_promo_abs.png"));
}

TEST(CrossPromotionHandler, ShowOffKeepsThePromotionHiddenAndFetchesNoPicture) {
    test::LoopbackServer server;
    // The first route for a path answers it: this list replaces the sample's.
    server.text(listPath(), "APPLIST android\n{\nSHOW 0\nAPP paperkite com.pexwood.paperkite\n}\n", 200,
                "text/plain");
    promotest::serveSample(server);
    promotest::PromoWorld w(server.url(""));
    PWCrossPromotionHandler* h = w.handlerWhenDone();
    EXPECT_FALSE(h->m_shouldShow);
    EXPECT_FALSE(h->IsAvailable());
    EXPECT_EQ(promotest::pictureHits(server), 0);
}

TEST(CrossPromotionHandler, APictureThatFailsLeavesItsAppOutAndTheOthersCome) {
    test::LoopbackServer server;
    // Added before serveSample, because the first route for a path wins and the sample would
    // otherwise answer with the real picture.
    server.text(std::string(promotest::kSamplePath) + "orbitdash.png", "nope", 404, "text/plain");
    promotest::serveSample(server);
    promotest::PromoWorld w(server.url(""));
    PWCrossPromotionHandler* h = w.handlerWhenDone();
    // The extra parentheses keep the macro from splitting its arguments at the comma inside the
    // braces.
    EXPECT_EQ(appNames(*h), (std::vector<std::string>{"paperkite", "pondhop"}));
    // An error status does not end the download at once: the picture is asked for five times
    // before the app is left out.
    EXPECT_EQ(server.hits(std::string(promotest::kSamplePath) + "orbitdash.png"), 5);
}

TEST(CrossPromotionHandler, InstalledAppsAreAskedOnceAndStayMarked) {
    test::LoopbackServer server;
    promotest::serveSample(server);
    promotest::PromoWorld w(server.url(""));
    w.installed.add("com.pexwood.paperkite");
    w.installed.add("com.pexwood.orbitdash");
    PWCrossPromotionHandler* h = w.handlerWhenDone();
    EXPECT_FALSE(h->IsAllAppInstalled());
    EXPECT_TRUE(h->m_apps[0]->m_installed);
    EXPECT_TRUE(h->m_apps[1]->m_installed);
    EXPECT_FALSE(h->m_apps[2]->m_installed);
    w.installed.add("com.pexwood.pondhop");
    // An app that was missing is asked about again, so a new install shows without making a new
    // handler.
    EXPECT_TRUE(h->IsAllAppInstalled());
    // With the source of installed apps taken away, the next answer can only come from the
    // m_installed marks.
    w.platform.installedApps = nullptr;
    w.install();
    EXPECT_TRUE(h->IsAllAppInstalled()) << "once installed, always installed for the process";
    EXPECT_FALSE(PWCrossPromotionHandler::IsAppInstalled("../com.pexwood.pondhop"));
    // The id would go into the store link's query, where & and = have a meaning of their own, so
    // such an id gives no link at all.
    EXPECT_TRUE(PWCrossPromotionHandler::GetStoreLink("a&b=c").empty());
}

TEST(CrossPromotionHandler, PicturesPackagedWithTheBannerNeedNoDownload) {
    test::LoopbackServer server;
    promotest::serveSample(server);
    promotest::PromoWorld w(server.url(""));
    auto* banner = w.h.world.createNode("Banner")->addComponent<UIPWCrossPromotionBanner>();
    auto packaged = std::make_shared<engine::UiTexture>(4, 2);
    packaged->name = "orbitdash";
    banner->m_textures.push_back(packaged);
    PWCrossPromotionHandler* h = w.handlerWhenDone();
    EXPECT_EQ(appNames(*h), kSampleNames);
    // Compares pointers: the app shares the banner's texture and holds no copy.
    EXPECT_EQ(h->m_apps[1]->m_image, packaged);
    EXPECT_EQ(server.hits(std::string(promotest::kSamplePath) + "orbitdash.png"), 0);
}

} // namespace
