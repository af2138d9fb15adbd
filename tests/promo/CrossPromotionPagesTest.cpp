// The promotion pages as the game builds them: the banner's corner, rotation, fold and backdrop,
// the plus button's animations, and the full-screen page's countdown.
#include <gtest/gtest.h>

#include <set>

#include "../ui/pages/PagesTestKit.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/platform/ListedInstalledApps.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRawImage.h"
#include "promo/AppInfo.h"
#include "promo/PWCrossPromotionHandler.h"
#include "promo/UIPWCrossPromotion.h"
#include "promo/UIPWCrossPromotionBanner.h"
#include "services/PWHelper.h"
#include "services/ServicesPlatform.h"
#include "ui/UIMovHelper.h"
#include "ui/pages/UIHomeMenu.h"

namespace {

using Banner = UIPWCrossPromotionBanner;
using engine::Vec3;

/// The game's pages with a handler that fetched nothing (no host); tests hand it its apps.
class CrossPromotionPagesTest : public pagestest::PagesTest {
protected:
    // The platform goes in before the base class sets up the pages and the handler, so that they
    // find this fixture's list of installed apps from their first frame.
    void SetUp() override {
        platform.installedApps = &installed;
        PW::ServicesPlatform::InstallPromotion(&platform);
        pagestest::PagesTest::SetUp();
        handler = PW::PWCrossPromotionHandler::Instance();
        h.frames(2); // its start: no host, so the list has "ended" with nothing
        ASSERT_TRUE(handler->m_finished);
        banner = page<Banner>();
        full = page<UIPWCrossPromotion>();
        ASSERT_TRUE(banner && full);
    }
    // The base class clears up first, while the platform is still installed. The pointer is then
    // taken out, because it leads to a member of this fixture and would dangle once the fixture is
    // gone.
    void TearDown() override {
        pagestest::PagesTest::TearDown();
        PW::ServicesPlatform::InstallPromotion(nullptr);
    }
    /// Apps "a", "b", "c"... with a small picture each.
    void addApps(int n) {
        // Names start at "a" on each call, so a second call adds the same names again unless the
        // list was emptied in between.
        for (int i = 0; i < n; ++i) {
            const std::string name(1, static_cast<char>('a' + i));
            auto picture = std::make_shared<engine::UiTexture>(20, 10);
            picture->name = name;
            // This goes straight into the handler's list and tells no page about it. A test that
            // needs the banner to notice a late app calls OnAppAdded itself.
            handler->m_apps.push_back(std::make_shared<PW::AppInfo>(name, "com.x." + name, picture));
        }
    }
    // Builds the bundle id the way addApps does, so a test can use the short name alone.
    void markInstalled(const std::string& name) { installed.add("com.x." + name); }
    // Looks in the banner only. The base's function is named in full because this one hides it.
    engine::Button* button(const std::string& name) const {
        return pagestest::PagesTest::button(banner, name);
    }

    engine::ListedInstalledApps installed;
    // Holds a pointer to installed, so a later markInstalled takes effect without installing the
    // platform again.
    PW::CrossPromotionPlatform platform;
    // This pointer and the two page pointers below are borrowed: SetUp fills them in and the
    // fixture never deletes them.
    PW::PWCrossPromotionHandler* handler = nullptr;
    Banner* banner = nullptr;
    UIPWCrossPromotion* full = nullptr;
};

TEST_F(CrossPromotionPagesTest, TheFirstShowSkipsAnInstalledAppAndLeavesTheCounterPastIt) {
    addApps(3);
    markInstalled("a");
    EXPECT_TRUE(banner->ShowCrossPromotion(Banner::TR, {0, -120, 0}));
    ASSERT_TRUE(banner->m_showingApp);
    EXPECT_EQ(banner->m_showingApp->m_name, "b");
    EXPECT_TRUE(banner->IsEnabled());
    EXPECT_EQ(banner->m_crossPromotionImage->texture, banner->m_showingApp->m_image.get());
    // The plus button at the top-right marker, 120 units down; the banner folded.
    EXPECT_EQ(banner->m_plusBTHolder->node()->parent(), banner->m_plusMarkers[Banner::TR]->node());
    // The offset passed to ShowCrossPromotion is local to the marker, not a place on the screen.
    EXPECT_EQ(banner->m_plusBTHolder->node()->localPosition(), Vec3(0, -120, 0));
    EXPECT_FALSE(banner->IsShowingBanner());
    EXPECT_TRUE(banner->IsHaveCrossPromotion());
    // The rotation carries on past the one shown: "c", then round to "b" again ("a" is installed).
    banner->FoldBanner(false);
    // Gives the banner time to slide out before its button is tapped.
    h.frames(40);
    tap(banner, "NextButton");
    EXPECT_EQ(banner->m_showingApp->m_name, "c");
    EXPECT_EQ(banner->m_crossPromotionImage->texture, banner->m_showingApp->m_image.get()) << "its picture";
    tap(banner, "NextButton");
    EXPECT_EQ(banner->m_showingApp->m_name, "b");
}

TEST_F(CrossPromotionPagesTest, WithEveryAppInstalledTheBannerHidesItselfAndAnswersFalse) {
    addApps(2);
    // The first call brings the banner up, so the second has to take down a banner that is already
    // on screen, not just refuse to show one.
    ASSERT_TRUE(banner->ShowCrossPromotion(Banner::TR, {0, -120, 0}));
    h.frames(20);
    markInstalled("a");
    markInstalled("b");
    EXPECT_FALSE(banner->ShowCrossPromotion(Banner::TR, {0, -120, 0}));
    EXPECT_FALSE(banner->node()->activeSelf());
}

TEST_F(CrossPromotionPagesTest, WhileNoAppIsReadyItAnswersFalseAndComesUpWithTheFirstPicture) {
    EXPECT_FALSE(banner->ShowCrossPromotion(Banner::TR, {0, -120, 0})) << "finished, but nothing yet";
    EXPECT_FALSE(banner->node()->activeSelf());
    addApps(1);
    handler->m_apps.pop_back();
    handler->m_finished = false; // the pictures are still coming
    // This asks for another corner than the first call did. The check of m_plusBTPos below shows
    // that the latest request is the one served.
    EXPECT_FALSE(banner->ShowCrossPromotion(Banner::BL, {0, 0, 0}));
    EXPECT_FALSE(banner->IsEnabled());
    addApps(1);
    handler->m_finished = true;
    // addApps does not announce the app, so the test does it here.
    banner->OnAppAdded();
    EXPECT_TRUE(banner->IsEnabled()) << "the request that found nothing is served";
    EXPECT_EQ(banner->m_plusBTPos, Banner::BL);
    // Hidden in between (a run started): the late picture changes nothing.
    banner->Show(false);
    // The app is ready and would be shown, but Show(false) has cancelled the waiting request.
    banner->OnAppAdded();
    EXPECT_FALSE(banner->node()->activeSelf());
}

TEST_F(CrossPromotionPagesTest, ThePlusUnfoldsTheBannerAndThePictureOpensTheStoreThenMovesOn) {
    addApps(3);
    // The check below counts from here, so links opened earlier would not upset it.
    const std::size_t openedBefore = services.urls.opened.size();
    ASSERT_TRUE(banner->ShowCrossPromotion(Banner::TR, {0, -120, 0}));
    h.frames(40);
    ASSERT_EQ(banner->m_showingApp->m_name, "a");
    tap(banner, "PlusButton");
    h.frames(40);
    EXPECT_TRUE(banner->IsShowingBanner());
    EXPECT_TRUE(banner->m_plusMoveHelper->m_bHide) << "the plus slides away while the banner is out";
    tap(banner, "CrossPomotionButton");
    ASSERT_EQ(services.urls.opened.size(), openedBefore + 1);
    EXPECT_EQ(services.urls.opened.back(), "https://play.google.com/store/apps/details?id=com.x.a");
    // Opening the store uses up the turn of "a", so the banner already holds the next app when it
    // is unfolded again.
    EXPECT_EQ(banner->m_showingApp->m_name, "b");
    EXPECT_FALSE(banner->IsShowingBanner()) << "folded again";
}

TEST_F(CrossPromotionPagesTest, CancelFoldsAndNextMovesOnSkippingInstalledApps) {
    addApps(3);
    markInstalled("b");
    ASSERT_TRUE(banner->ShowCrossPromotion(Banner::TR, {0, -120, 0}));
    banner->FoldBanner(false);
    h.frames(40);
    tap(banner, "NextButton");
    EXPECT_EQ(banner->m_showingApp->m_name, "c");
    EXPECT_TRUE(banner->IsShowingBanner());
    // Cancel does two things: it folds the banner and also moves on, here from "c" round to "a".
    tap(banner, "CancelButton");
    EXPECT_EQ(banner->m_showingApp->m_name, "a");
    EXPECT_FALSE(banner->IsShowingBanner());
    EXPECT_TRUE(services.urls.opened.empty());
}

TEST_F(CrossPromotionPagesTest, TheBackdropFadesInWithTheBannerAndGoesAwayWhenFolded) {
    addApps(1);
    ASSERT_TRUE(banner->ShowCrossPromotion(Banner::TR, {0, -120, 0}));
    h.frames(5);
    engine::UiImage* dark = banner->m_darkBG.get();
    ASSERT_NE(dark, nullptr);
    EXPECT_FALSE(dark->node()->activeSelf()) << "folded: no backdrop over the page below";
    banner->FoldBanner(false);
    h.frames(90);
    EXPECT_TRUE(dark->node()->activeSelf());
    EXPECT_TRUE(dark->raycastTarget);
    EXPECT_NEAR(dark->color.a, Banner::DARK_ALPHA, 0.01f);
    // Only the alpha is animated; the backdrop's own colour has to survive the fade.
    EXPECT_NEAR(dark->color.r, banner->m_darkColor.r, 1e-6f);
    banner->FoldBanner(true);
    // One frame is enough for the backdrop to stop taking taps, so the page below can be used
    // again while the fade still runs. The node itself is switched off only when the fade is over.
    h.frames(1);
    EXPECT_FALSE(dark->raycastTarget);
    h.frames(120);
    EXPECT_FALSE(dark->node()->activeSelf());
}

// The left corners expect a direction of +1 along x and the right corners -1.
TEST_F(CrossPromotionPagesTest, EachCornerSlidesThePlusOutOfItsOwnSide) {
    const struct {
        Banner::POS pos;
        float dir;
    } corners[] = {{Banner::TL, 1}, {Banner::BL, 1}, {Banner::BR, -1}, {Banner::TR, -1}};
    for (const auto& c : corners) {
        // The corner is set directly, so no app is needed and no offset is in play: the button
        // must sit exactly on its marker.
        banner->m_plusBTPos = c.pos;
        banner->UpdatePlusBTPos();
        EXPECT_EQ(banner->m_plusMoveHelper->Dir(), Vec3(c.dir, 0, 0)) << c.pos;
        EXPECT_EQ(banner->m_plusBTHolder->node()->parent(), banner->m_plusMarkers[c.pos]->node());
        EXPECT_EQ(banner->m_plusBTHolder->node()->localPosition(), Vec3(0));
        // Moving the button from marker to marker must not leave it with a changed scale.
        EXPECT_EQ(banner->m_plusBTHolder->node()->localScale(), Vec3(1));
    }
}

TEST_F(CrossPromotionPagesTest, ThePlusPlaysARandomLoopNeverTheSameTwiceInARow) {
    addApps(1);
    ASSERT_TRUE(banner->ShowCrossPromotion(Banner::TR, {0, -120, 0}));
    engine::SkeletonAnimation* skel = banner->m_plusSkel.get();
    ASSERT_NE(skel, nullptr);
    EXPECT_TRUE(PW::PWHelper::IsSkelAnimationRunning(skel)) << "an animation from the first showing";
    std::set<std::string> seen;
    // With 200 draws it is practically certain that each of the four animations turns up, which
    // the set below relies on.
    for (int i = 0; i < 200; ++i) {
        // Copied, because the next call changes what track 0 is playing.
        const std::string before(skel->current(0)->animation);
        banner->GetRandomPlusAnim();
        const engine::TrackEntry* now = skel->current(0);
        ASSERT_NE(now, nullptr);
        EXPECT_NE(std::string(now->animation), before);
        EXPECT_TRUE(now->loop);
        seen.insert(std::string(now->animation));
    }
    EXPECT_EQ(seen, (std::set<std::string>{"Anim1", "Anim2", "Anim3", "Anim4"}));

    // On screen, the next animation comes 5 to 7 seconds after the last, each time.
    banner->GetRandomPlusAnim();
    for (int change = 0; change < 4; ++change) {
        const std::string before(skel->current(0)->animation);
        int frames = 0;
        // The cap of 600 frames, ten seconds, ends the wait if no change comes; the upper check
        // then fails.
        while (std::string(skel->current(0)->animation) == before && frames < 600) {
            h.frames(1);
            ++frames;
        }
        // At 60 frames a second the wait is 300 to 420 frames. The one or two frames of slack
        // allow for rounding and for the frame in which the change is seen.
        EXPECT_GE(frames, 5 * 60 - 1) << "change " << change;
        EXPECT_LE(frames, 7 * 60 + 2) << "change " << change;
    }
}

TEST_F(CrossPromotionPagesTest, TheHomePageBringsTheBannerUpOverItself) {
    addApps(2);
    auto* home = open<UIHomeMenu>();
    EXPECT_TRUE(banner->IsEnabled());
    // The higher order is what lets the plus button get the tap below.
    EXPECT_GT(banner->GetSortingOrder(), home->GetSortingOrder());
    EXPECT_EQ(banner->m_plusBTHolder->node()->localPosition(), Vec3(0, -120, 0));
    // The plus button takes its tap even though the home page's backdrop covers the screen.
    tap(banner, "PlusButton");
    h.frames(30);
    EXPECT_TRUE(banner->IsShowingBanner());
    // A tap that fell through to the home page would have started the run and closed it.
    EXPECT_TRUE(home->IsEnabled()) << "the run did not start";
}

TEST_F(CrossPromotionPagesTest, TheFullPageWaitsTenOpportunitiesFromTheThirdLaunch) {
    addApps(2);
    // Before the third launch a call does not even count as an opportunity: after 15 of them the
    // countdown is still at its first value.
    storage->m_nRunApp = 2;
    for (int i = 0; i < 15; ++i)
        EXPECT_FALSE(full->ShowCrossPromotion()) << "second launch, opportunity " << i;
    EXPECT_EQ(full->m_nRemainning, UIPWCrossPromotion::FIRST_REMAINING);
    storage->m_nRunApp = 3;
    // Nine calls are refused and the tenth shows the page.
    for (int i = 0; i < 9; ++i)
        EXPECT_FALSE(full->ShowCrossPromotion()) << "opportunity " << i;
    EXPECT_TRUE(full->ShowCrossPromotion());
    EXPECT_TRUE(full->IsEnabled());
    EXPECT_EQ(full->m_showingApp->m_name, "a");
    // Showing the page starts the next countdown from the handler's value, not from
    // FIRST_REMAINING.
    EXPECT_EQ(full->m_nRemainning, handler->m_remainingCounter);
    EXPECT_EQ(full->m_crossPromotionImage->texture, full->m_showingApp->m_image.get());
}

TEST_F(CrossPromotionPagesTest, AnInstalledAppOnItsTurnPassesItToTheNextOpportunity) {
    addApps(2);
    markInstalled("a");
    storage->m_nRunApp = 5;
    // One opportunity is left, so the very next call runs the countdown out.
    full->m_nRemainning = 1;
    // The turn still moves on to "b", but the countdown is not started again, so the next call can
    // show the page at once.
    EXPECT_FALSE(full->ShowCrossPromotion()) << "a's turn, and a is installed";
    EXPECT_TRUE(full->ShowCrossPromotion()) << "the countdown stayed run out";
    EXPECT_EQ(full->m_showingApp->m_name, "b");
}

TEST_F(CrossPromotionPagesTest, TheFullPageDownloadButtonOpensTheStoreAndCloses) {
    addApps(1);
    storage->m_nRunApp = 3;
    // Skips the wait, so the call below is the one that shows the page.
    full->m_nRemainning = 1;
    ASSERT_TRUE(full->ShowCrossPromotion());
    h.frames(40);
    tap(full, "DownloadButton");
    ASSERT_EQ(services.urls.opened.size(), 1u);
    EXPECT_EQ(services.urls.opened[0], "https://play.google.com/store/apps/details?id=com.x.a");
    EXPECT_FALSE(full->node()->activeSelf());
}

TEST_F(CrossPromotionPagesTest, ShowOffKeepsBothPagesHidden) {
    addApps(2);
    handler->m_shouldShow = false;
    // With this launch count and countdown the full page would come up at once, so only
    // m_shouldShow can be what keeps it hidden.
    storage->m_nRunApp = 3;
    full->m_nRemainning = 1;
    EXPECT_FALSE(banner->ShowCrossPromotion(Banner::TR, {0, -120, 0}));
    EXPECT_FALSE(banner->IsEnabled());
    EXPECT_FALSE(full->ShowCrossPromotion());
    EXPECT_FALSE(full->IsEnabled());
}

} // namespace
