// The ad policy: interstitial pacing, network choice and fall-back, rewarded-video state, settings.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include "core/UserStorage.h"
#include "services/ads/PWAdsHandler.h"
#include "services/ads/PWGoogleAdsHandler.h"
#include "support/AdsTestSupport.h"
#include "support/Probe.h"

namespace {

// Fixture for the policy tests: manual networks answer just what a test tells them to, and the
// policy runs in a world the test steps by hand. A test sets which ads are ready, asks the policy
// to show one, then steps a frame, because network reports reach the policy's state and counters
// in a frame and not at the call. Tests create the policy before touching the mobile interstitial,
// since creating it is what requests the first one.
class AdPolicyTest : public adstest::AdsTest {
protected:
    /// The policy of this world, made the way the boot makes it.
    PWAdsHandler* policy() { return PWAdsHandler::Instance(); }
    // Sets the launch count after the component is added, so it replaces whatever count the
    // component set for itself. A test that skips this has no user storage, which is a separate
    // pacing case from a count of zero.
    void withLaunches(int runApp) {
        auto* storage = world.createNode("Storage")->addComponent<UserStorage>();
        storage->m_nRunApp = runApp;
    }
    // Each new request adds another ad object to the list, so the last entry is the one the policy
    // would show now. The list is empty until the policy exists, and back() on an empty list is
    // undefined.
    engine::ManualMobileAd& mobileInterstitial() { return *mobile.interstitials().back(); }
    void setReady(bool mobileReady, bool cachedReady) {
        mobileInterstitial().setLoaded(mobileReady);
        cached.setInterstitialCached("Default", cachedReady);
    }
    void setVideoReady(bool mobileReady, bool cachedReady) {
        mobile.video().setLoaded(mobileReady);
        cached.setRewardedVideoCached("Default", cachedReady);
    }
    // Sums over the whole list because a replaced ad keeps its own show count; reading just the
    // newest ad would make the total drop after a new request.
    int mobileInterstitialShows() const {
        int n = 0;
        for (const auto& ad : mobile.interstitials())
            n += ad->showCount();
        return n;
    }

    // Declared in the derived fixture, so it is destroyed before the base fixture's own members.
    engine::World world;
};

// --- pacing ----------------------------------------------------------------------------------

struct PacingCase {
    const char* name;
    // An empty value leaves the key out of the store, so the class default applies: 5 for the
    // maximum and 3 for the minimum.
    std::optional<int> storedMax, storedMin;
    std::optional<int> launches; ///< none: no user storage exists
    std::string opportunities;   ///< 'R': an ad is ready, '-': none is
    std::vector<int> shownAt;    ///< 1-based opportunities that showed an interstitial
};

// GoogleTest finds this by argument-dependent lookup and prints the case name in failures; without
// it the struct would be dumped as raw bytes.
void PrintTo(const PacingCase& c, std::ostream* os) {
    *os << c.name;
}

class AdPacing : public AdPolicyTest, public ::testing::WithParamInterface<PacingCase> {};

// Plays one character of the table per opportunity and records which ones reached the mobile
// network. The cached network is kept empty throughout, so no fall-back can hide a pacing error.
TEST_P(AdPacing, ShowsOnTheExpectedOpportunities) {
    const PacingCase& c = GetParam();
    // The limits and the launch count go in before policy() creates the handler, because creation
    // is when the stored settings are read.
    if (c.storedMax) prefs.setInt("ads_i_max", *c.storedMax);
    if (c.storedMin) prefs.setInt("ads_i_min", *c.storedMin);
    if (c.launches) withLaunches(*c.launches);
    // Makes the ad report that it opened as soon as it is shown. The policy's shown counter
    // depends on that report, so without it the last check would see zero.
    mobile.setOpensOnShow(true);
    PWAdsHandler* ads = policy();
    std::vector<int> shownAt;
    for (std::size_t i = 0; i < c.opportunities.size(); ++i) {
        // Readiness is set again before each call, so the outcome does not depend on what the
        // previous show did to the ad. In "RR-RR-R-RRR-R--RR" the fifth R is at position 7, and
        // the next third ones are at 11 and 17.
        setReady(c.opportunities[i] == 'R', false);
        const int before = mobileInterstitialShows();
        ads->ShowInterstitial(true, false);
        if (mobileInterstitialShows() > before) shownAt.push_back(static_cast<int>(i) + 1);
    }
    EXPECT_EQ(shownAt, c.shownAt);
    test::stepFrame(world); // the network's reports arrive in the policy's frame
    // The counter must agree with the number of shows seen by the network, so a show is neither
    // missed nor counted twice.
    EXPECT_EQ(PWAdsHandler::InterstitialsShown(), static_cast<int>(c.shownAt.size()));
}

// The countdown starts at the class default maximum (5): the stored values load after construction.
INSTANTIATE_TEST_SUITE_P(
    Table, AdPacing,
    ::testing::Values(
        PacingCase{"DefaultsAfterOneLaunch", {}, {}, 1, std::string(14, 'R'), {5, 8, 11, 14}},
        PacingCase{"DefaultsAfterManyLaunches", {}, {}, 40, std::string(11, 'R'), {5, 8, 11}},
        PacingCase{"NoUserStorageKeepsTheMaximumGap", {}, {}, {}, std::string(15, 'R'), {5, 10, 15}},
        PacingCase{"NoLaunchCountedKeepsTheMaximumGap", {}, {}, 0, std::string(15, 'R'), {5, 10, 15}},
        PacingCase{"StoredLimits", 4, 2, 1, std::string(11, 'R'), {5, 7, 9, 11}},
        PacingCase{"MinimumAboveMaximumNoLaunches", 3, 6, 0, std::string(17, 'R'), {5, 11, 17}},
        PacingCase{"MinimumAboveMaximumRaisesTheMaximum", 3, 6, 1, std::string(17, 'R'), {5, 11, 17}},
        PacingCase{"UnreadyOpportunitiesDoNotCount", {}, {}, 1, "RR-RR-R-RRR-R--RR", {7, 11, 17}},
        PacingCase{"NothingReadyNeverShows", {}, {}, 1, std::string(12, '-'), {}},
        PacingCase{"HugeGapDoesNotOverflow", 2, -2147483647, 1000000, std::string(8, 'R'), {5, 6, 7, 8}},
        PacingCase{
            "MostNegativeLimitsDoNotOverflow", INT_MIN, INT_MIN, 1, std::string(8, 'R'), {5, 6, 7, 8}}),
    [](const ::testing::TestParamInfo<PacingCase>& info) { return std::string(info.param.name); });

// --- refused shows ------------------------------------------------------------------------------

struct RefusedPacingCase {
    const char* name;
    bool secondNetwork;        ///< the interstitial comes from the cached-ads network
    std::string opportunities; ///< 'R': ready, goes on screen; 'X': ready, the screen refuses it
    std::vector<int> shownAt;  ///< 1-based opportunities whose interstitial went on screen
};

void PrintTo(const RefusedPacingCase& c, std::ostream* os) {
    *os << c.name;
}

// A fixture of its own, because the table has a different parameter type from the pacing one.
class RefusedPacing : public AdPolicyTest, public ::testing::WithParamInterface<RefusedPacingCase> {};

// A show reloads the countdown at once, and a later refusal has to undo that. With "RRRRX" the
// countdown is 1 before the fifth call, the show reloads it to 3, the refusal brings back 1, and
// so the sixth opportunity shows.
TEST_P(RefusedPacing, ARefusedShowGivesItsOpportunityBackAndIsNotCounted) {
    const RefusedPacingCase& c = GetParam();
    withLaunches(1);
    PWAdsHandler* ads = policy();
    PWAdsHandler::SetShowCBI(c.secondNetwork ? 1 : 0);
    // Just the network under test is ready; otherwise the fall-back could serve the ad and the
    // refusal would never be exercised.
    setReady(!c.secondNetwork, c.secondNetwork);
    std::vector<int> shownAt;
    for (std::size_t i = 0; i < c.opportunities.size(); ++i) {
        const bool refuse = c.opportunities[i] == 'X';
        mobileInterstitial().setOpensOnShow(!refuse);
        cached.setDisplaysOnShow(!refuse);
        // Taken before the show, as this is the value a refusal must restore.
        const int countdown = ads->m_ignoreInterstitial;
        const int mobileBefore = mobileInterstitialShows();
        const int cachedBefore = cached.calls("Default").showInterstitial;
        const int shownBefore = PWAdsHandler::InterstitialsShown();
        ads->ShowInterstitial(true, false);
        // During the countdown the policy contacts no network, so an 'X' there has nothing to
        // refuse and must simply count down like an 'R'.
        const bool asked = mobileInterstitialShows() > mobileBefore ||
                           cached.calls("Default").showInterstitial > cachedBefore;
        if (asked && refuse) {
            // The network answers from its own thread, as the local ones do.
            std::thread network([&] {
                if (c.secondNetwork)
                    cached.events()->interstitialShowFailed("Default",
                                                            engine::CachedAdsError::AlreadyVisible);
                else
                    mobileInterstitial().raiseFailedToShow("Another ad is already on screen");
            });
            // Joining before the frame guarantees that the report is already waiting when the
            // frame runs, so the result does not depend on thread timing.
            network.join();
        }
        test::stepFrame(world);
        // Compared after the frame, since an interstitial counts as shown once its report has been
        // applied, not when the policy asked for it.
        if (PWAdsHandler::InterstitialsShown() > shownBefore) shownAt.push_back(static_cast<int>(i) + 1);
        if (asked && refuse) {
            EXPECT_EQ(ads->m_ignoreInterstitial, countdown) << "opportunity " << i + 1;
        }
    }
    EXPECT_EQ(shownAt, c.shownAt);
}

// In "XXXXRXXRRRR" the first four marks take the countdown from 5 to 1, the fifth shows and
// reloads 3, the next two take it to 1, and the eighth shows, just as if nothing had been marked
// as refused.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedPacing,
    ::testing::Values(RefusedPacingCase{"NothingRefused", false, "RRRRRRRRRRR", {5, 8, 11}},
                      RefusedPacingCase{"TheFifthRefusedTheSixthShows", false, "RRRRXRRRRRR", {6, 9}},
                      RefusedPacingCase{"TwoRefusedInARow", false, "RRRRXXRRRRR", {7, 10}},
                      RefusedPacingCase{
                          "RefusalsWhileCountingDownChangeNothing", false, "XXXXRXXRRRR", {5, 8, 11}},
                      RefusedPacingCase{"SecondNetworkTheFifthRefused", true, "RRRRXRRRRRR", {6, 9}},
                      RefusedPacingCase{"SecondNetworkEveryShowRefused", true, "XXXXXXXXXX", {}}),
    [](const ::testing::TestParamInfo<RefusedPacingCase>& info) { return std::string(info.param.name); });

/// Two interstitials out at once, one on each network (the preferred one, then the fall-back):
/// each refusal gives back the opportunity of its own show, whichever network answers first.
TEST_F(AdPolicyTest, ARefusalGivesBackItsOwnShowsOpportunityInEitherOrder) {
    // The expected values pin down that a refusal puts back the countdown its own show started
    // from and does not just add one. The shows start from 5 and 4 and leave 3. If the mobile
    // network answers first the countdown goes to 4 and then 5; if the cached one does, it goes to
    // 5 and then 4.
    withLaunches(1);
    PWAdsHandler* ads = policy();
    PWAdsHandler::SetShowCBI(1);
    for (const bool mobileAnswersFirst : {true, false}) {
        // Both passes start from the same countdown, so the numbers below hold for either order.
        ads->m_ignoreInterstitial = 5;
        setReady(true, true);
        ads->ShowInterstitial(true, true); // the second network's, with the countdown at 5
        // The call count runs on over both passes of the loop, hence 1 in the first pass and 2 in
        // the second.
        ASSERT_EQ(cached.calls("Default").showInterstitial, mobileAnswersFirst ? 1 : 2);
        // With the preferred network emptied, the next show has to fall back to the mobile one
        // while the first show is still unanswered.
        cached.setInterstitialCached("Default", false);
        const int mobileShows = mobileInterstitialShows();
        ads->ShowInterstitial(true, true); // the mobile network's, with the countdown at 4
        ASSERT_EQ(mobileInterstitialShows(), mobileShows + 1);
        ASSERT_EQ(ads->m_ignoreInterstitial, 3);
        // Both answers are held as the same std::function type so that the conditional expressions
        // below can choose between them; two lambdas have two unrelated types and would not
        // compile there.
        const std::function<void()> mobileRefuses = [&] {
            mobileInterstitial().raiseFailedToShow("Another ad is already on screen");
        };
        const std::function<void()> cachedRefuses = [&] {
            cached.events()->interstitialShowFailed("Default", engine::CachedAdsError::AlreadyVisible);
        };
        (mobileAnswersFirst ? mobileRefuses : cachedRefuses)();
        test::stepFrame(world);
        EXPECT_EQ(ads->m_ignoreInterstitial, mobileAnswersFirst ? 4 : 5) << "its own opportunity back";
        (mobileAnswersFirst ? cachedRefuses : mobileRefuses)();
        test::stepFrame(world);
        EXPECT_EQ(ads->m_ignoreInterstitial, mobileAnswersFirst ? 5 : 4) << "and then the other's";
    }
}

/// A show that is never answered (its ad object was replaced before it spoke) leaves nothing for
/// the next show's answer to be mistaken for.
TEST_F(AdPolicyTest, AShowNeverAnsweredTakesNoLaterAnswer) {
    // A refusal must be matched to the show it belongs to. If the silent show's saved countdown of
    // 5 were used for the second show's refusal, the result would be 5 instead of 4.
    withLaunches(1);
    PWAdsHandler* ads = policy();
    setReady(true, false);
    ads->ShowInterstitial(true, true); // countdown 5 -> 4; this one will never be answered
    engine::ManualMobileAd& silent = mobileInterstitial();
    // An ad that is still ready is not requested again, so it has to be marked unloaded before the
    // request below will create a replacement.
    silent.setLoaded(false);
    PWGoogleAdsHandler::Instance()->RequestInterstitial();
    // Confirms that a new ad object took over; otherwise the refusal below would come from the
    // silent ad and the test would prove nothing.
    ASSERT_NE(&mobileInterstitial(), &silent);
    mobileInterstitial().setLoaded(true);
    ads->ShowInterstitial(true, true); // countdown 4 -> 3
    ASSERT_EQ(ads->m_ignoreInterstitial, 3);
    mobileInterstitial().raiseFailedToShow("No screen to show the ad on");
    test::stepFrame(world);
    EXPECT_EQ(ads->m_ignoreInterstitial, 4) << "the refused show's opportunity, not the silent one's";
    EXPECT_EQ(PWAdsHandler::InterstitialsShown(), 0);
}

// A refused video must still end the wait, or the caller would poll IsRewaredVideoFinished()
// forever. It ends as finished, failed and unrewarded, and is left out of the shown counter.
TEST_F(AdPolicyTest, ARefusedVideoEndsTheWaitUnrewardedOnceOnEitherNetwork) {
    PWAdsHandler* ads = policy();
    for (const bool second : {false, true}) {
        // Clears the failed result of the previous pass, so the checks below can only be met by
        // this pass's own report.
        ads->ResetRewardedVideoFlags();
        PWAdsHandler::SetShowCBRewardedVideo(second ? 1 : 0);
        setVideoReady(!second, second);
        ads->ShowRewardBasedVideo(true);
        ASSERT_TRUE(ads->IsRewaredVideoShowing()) << second;
        if (second)
            cached.events()->rewardedVideoShowFailed("Default", engine::CachedAdsError::NoScreen);
        else
            mobile.video().raiseFailedToShow("No screen to show the ad on");
        test::stepFrame(world);
        EXPECT_TRUE(ads->IsRewaredVideoFinished()) << second;
        EXPECT_FALSE(ads->IsRewaredVideoShown()) << second;
        EXPECT_EQ(ads->m_videoResult, VIDEO_AD_STATUS::FAILED) << second;
    }
    EXPECT_EQ(PWAdsHandler::RewardedVideosShown(), 0) << "none went on screen";
}

// --- the limits' clamp -------------------------------------------------------------------------

TEST_F(AdPolicyTest, LimitsAreClampedWhereverTheyComeFrom) {
    // Limits are held to 0..1000 on both ways in: the setters clamp before they store, and
    // UpdateAdsCfg() clamps what it reads. For example -7 becomes 0 and 1001 becomes 1000.
    policy();
    const struct {
        int value, kept;
    } cases[] = {{-7, 0}, {INT_MIN, 0}, {0, 0}, {3, 3}, {1000, 1000}, {1001, 1000}, {INT_MAX, 1000}};
    for (const auto& c : cases) {
        PWAdsHandler::SetIMax(c.value); // what a fetch does
        PWAdsHandler::SetIMin(c.value);
        EXPECT_EQ(PWAdsHandler::GetIMax(), c.kept) << c.value;
        EXPECT_EQ(PWAdsHandler::GetIMin(), c.kept) << c.value;
        // The fallback of -1 lies outside the allowed range, so a key that was never written
        // cannot pass for a stored 0.
        EXPECT_EQ(prefs.getInt("ads_i_max", -1), c.kept) << "stored as used";
        // Writes past the setter, so the clamp on loading is what gets tested here.
        prefs.setInt("ads_i_min", c.value); // a store written by hand
        PWAdsHandler::UpdateAdsCfg();
        EXPECT_EQ(PWAdsHandler::GetIMin(), c.kept) << c.value;
    }
}

TEST_F(AdPolicyTest, TheCountdownCountsOpportunitiesOneByOneUpToTheCeiling) {
    withLaunches(1);
    PWAdsHandler* ads = policy();
    // With both limits equal the gap is the same whatever the launch count, so the expected
    // numbers follow from the ceiling alone.
    PWAdsHandler::SetIMax(PWAdsHandler::LIMIT_CEILING);
    PWAdsHandler::SetIMin(PWAdsHandler::LIMIT_CEILING);
    for (int i = 0; i < 4; ++i)
        EXPECT_FALSE(ads->ShouldShowInsterstitial());
    EXPECT_TRUE(ads->ShouldShowInsterstitial()) << "the fifth: the countdown began at the class default";
    EXPECT_EQ(ads->m_ignoreInterstitial, PWAdsHandler::LIMIT_CEILING);
    // The last show reloaded the countdown with 1000, so 999 calls are refused and the thousandth
    // shows.
    for (int i = 1; i < PWAdsHandler::LIMIT_CEILING; ++i)
        ASSERT_FALSE(ads->ShouldShowInsterstitial()) << i;
    EXPECT_TRUE(ads->ShouldShowInsterstitial());

    // New limits leave a running countdown alone. The show just above reloaded 1000, so 999 more
    // calls are refused before the floor has an effect.
    PWAdsHandler::SetIMax(PWAdsHandler::LIMIT_FLOOR);
    PWAdsHandler::SetIMin(PWAdsHandler::LIMIT_FLOOR);
    for (int i = 1; i < PWAdsHandler::LIMIT_CEILING; ++i)
        ASSERT_FALSE(ads->ShouldShowInsterstitial());
    for (int i = 0; i < 5; ++i) {
        EXPECT_TRUE(ads->ShouldShowInsterstitial()) << "every opportunity";
        // A gap of 0 reloads 0, so the next call shows again; the countdown must not drift below
        // zero.
        EXPECT_EQ(ads->m_ignoreInterstitial, 0);
    }
}

// A forced show uses up an opportunity like any other: it takes the countdown from 5 to 4, the
// three plain calls take it to 1, and the fourth plain call shows.
TEST_F(AdPolicyTest, MustShowShowsDuringTheCountdownAndStillCountsDown) {
    withLaunches(1);
    PWAdsHandler* ads = policy();
    setReady(true, false);
    ads->ShowInterstitial(true, true);
    EXPECT_EQ(mobileInterstitialShows(), 1);
    EXPECT_EQ(ads->m_ignoreInterstitial, 4);
    for (int i = 0; i < 3; ++i)
        ads->ShowInterstitial(true, false);
    EXPECT_EQ(mobileInterstitialShows(), 1);
    ads->ShowInterstitial(true, false);
    EXPECT_EQ(mobileInterstitialShows(), 2) << "the forced show moved the countdown";
}

TEST_F(AdPolicyTest, IgnoreInterstitialSwallowsExactlyOneCallEvenWithNothingReady) {
    PWAdsHandler* ads = policy();
    setReady(false, false);
    // The flag is used up by the next call even when no ad is ready, so it cannot linger and
    // swallow a later call that does have one.
    ads->IgnoreInterstitial = true;
    ads->ShowInterstitial(true, true);
    EXPECT_FALSE(ads->IgnoreInterstitial);
    setReady(true, false);
    ads->IgnoreInterstitial = true;
    ads->ShowInterstitial(true, true);
    EXPECT_EQ(mobileInterstitialShows(), 0);
    EXPECT_EQ(ads->m_ignoreInterstitial, 5) << "a swallowed call is no opportunity";
    // This call passes the same arguments as the swallowed ones, so the cleared flag is the one
    // thing that lets it through.
    ads->ShowInterstitial(true, true);
    EXPECT_EQ(mobileInterstitialShows(), 1);
}

TEST_F(AdPolicyTest, NoInterstitialStopsPacingAndRequests) {
    PWAdsHandler* ads = policy();
    ads->NoInterstitial = true;
    // Both networks are ready here, so the refusals below come from the switch and not from a lack
    // of ads.
    setReady(true, true);
    EXPECT_FALSE(ads->IsInterstitialLoaded());
    EXPECT_FALSE(ads->ShouldShowInsterstitial());
    EXPECT_EQ(ads->m_ignoreInterstitial, 5);
    // Emptied so that a request would normally go out. The single mobile interstitial still listed
    // is the one requested when the policy was created.
    setReady(false, false);
    ads->RequestInterstitial();
    EXPECT_EQ(mobile.interstitials().size(), 1u);
    EXPECT_EQ(cached.calls("Default").cacheInterstitial, 0);
}

TEST_F(AdPolicyTest, UninitialisedPolicyDoesNothing) {
    engine::SceneNode* node = world.createNode("Ads");
    // Has to come before the component is added, because adding it to an active node would wake
    // and initialise it.
    node->setActive(false); // never woken, so never initialised
    PWAdsHandler* ads = node->addComponent<PWAdsHandler>();
    EXPECT_FALSE(PWAdsHandler::bInitializedData);
    EXPECT_FALSE(ads->ShouldShowInsterstitial());
    EXPECT_EQ(ads->m_ignoreInterstitial, 5);
    ads->RequestInterstitial();
    ads->RequestRewaredVideo();
    ads->ShowRewardBasedVideo(true);
    EXPECT_FALSE(ads->IsRewardBasedVideoLoaded());
    EXPECT_EQ(ads->m_videoResult, VIDEO_AD_STATUS::INVALID);
    // The calls above must return before reaching for a network handler, since asking for its
    // instance would create one.
    EXPECT_FALSE(PWGoogleAdsHandler::HasInstance());
}

// --- network choice ----------------------------------------------------------------------------

TEST_F(AdPolicyTest, InterstitialGoesToThePreferredNetworkAndFallsBack) {
    // Each row gives the preference, what is ready, and how many shows each network should
    // receive. {0, false, true, 0, 1} is the fall-back: the mobile network is preferred but empty,
    // so the cached one serves.
    const struct {
        int preferSecond;
        bool mobileReady, cachedReady;
        int mobileShows, cachedShows;
    } cases[] = {
        {0, true, true, 1, 0},  {0, true, false, 1, 0}, {0, false, true, 0, 1}, {1, true, true, 0, 1},
        {1, true, false, 1, 0}, {1, false, true, 0, 1}, {7, true, true, 0, 1}, // any non-zero value prefers
                                                                               // the second network
    };
    mobile.setOpensOnShow(true);
    cached.setDisplaysOnShow(true);
    PWAdsHandler* ads = policy();
    for (const auto& c : cases) {
        PWAdsHandler::SetShowCBI(c.preferSecond);
        // The counters run on from row to row, so each row is judged by the difference it makes.
        const int mobileBefore = mobileInterstitialShows();
        const int cachedBefore = cached.calls("Default").showInterstitial;
        setReady(c.mobileReady, c.cachedReady);
        // Passing true as the second argument shows regardless of the countdown; otherwise pacing
        // would block the early rows.
        ads->ShowInterstitial(false, true);
        EXPECT_EQ(mobileInterstitialShows() - mobileBefore, c.mobileShows)
            << c.preferSecond << c.mobileReady << c.cachedReady;
        EXPECT_EQ(cached.calls("Default").showInterstitial - cachedBefore, c.cachedShows)
            << c.preferSecond << c.mobileReady << c.cachedReady;
        test::stepFrame(world);
    }
    // One show for each of the seven rows, whichever network served it.
    EXPECT_EQ(PWAdsHandler::InterstitialsShown(), 7);
}

TEST_F(AdPolicyTest, RewardedVideoGoesToThePreferredNetworkAndFallsBack) {
    enum Served { None, Mobile, Cached };
    const struct {
        int preferSecond;
        bool mobileReady, cachedReady;
        Served served;
    } cases[] = {
        {1, true, true, Cached},  {1, true, false, Mobile}, {1, false, true, Cached}, {0, true, true, Mobile},
        {0, false, true, Cached}, {0, true, false, Mobile}, {0, false, false, None},  {1, false, false, None},
    };
    mobile.setOpensOnShow(true);
    cached.setDisplaysOnShow(true);
    PWAdsHandler* ads = policy();
    for (const auto& c : cases) {
        // The result and the showing flag outlive a show, so without a reset the rows with nothing
        // ready would see the previous row's wait instead of INVALID.
        ads->ResetRewardedVideoFlags();
        PWAdsHandler::SetShowCBRewardedVideo(c.preferSecond);
        setVideoReady(c.mobileReady, c.cachedReady);
        const int mobileBefore = mobile.video().showCount();
        const int cachedBefore = cached.calls("Default").showRewardedVideo;
        ads->ShowRewardBasedVideo(true);
        // Finds who served the video from which show counter moved. If neither did, the policy
        // must not start waiting for a report that will not come.
        const Served served = mobile.video().showCount() > mobileBefore                  ? Mobile
                              : cached.calls("Default").showRewardedVideo > cachedBefore ? Cached
                                                                                         : None;
        EXPECT_EQ(served, c.served) << c.preferSecond << c.mobileReady << c.cachedReady;
        EXPECT_EQ(ads->m_videoResult,
                  c.served == None ? VIDEO_AD_STATUS::INVALID : VIDEO_AD_STATUS::WAITTING);
        EXPECT_EQ(ads->m_showingVideoAdd, c.served != None);
        test::stepFrame(world);
    }
    // Six of the eight rows have a ready network; the two with nothing ready must add nothing to
    // the count.
    EXPECT_EQ(PWAdsHandler::RewardedVideosShown(), 6);
}

// The failed attempt starts a load for next time but does not turn into a pending show: the caller
// sees neither a showing nor a finished video.
TEST_F(AdPolicyTest, RewardedVideoWithNothingReadyAsksTheMobileNetworkForOne) {
    PWAdsHandler* ads = policy();
    setVideoReady(false, false);
    const int loads = mobile.video().loadCount();
    ads->ShowRewardBasedVideo(true);
    EXPECT_EQ(mobile.video().loadCount(), loads + 1) << "its status is still Invalid, so a miss reloads";
    EXPECT_FALSE(ads->IsRewaredVideoShowing());
    EXPECT_FALSE(ads->IsRewaredVideoFinished());
}

TEST_F(AdPolicyTest, RequestsTopUpBothNetworks) {
    PWAdsHandler* ads = policy();
    setReady(false, false);
    setVideoReady(false, false);
    ads->RequestInterstitial();
    // One interstitial was requested at creation and one here. A mobile interstitial request adds
    // a new ad object, while the rewarded video is one object that is loaded again, so the two are
    // counted differently.
    EXPECT_EQ(mobile.interstitials().size(), 2u);
    EXPECT_EQ(cached.calls("Default").cacheInterstitial, 1);
    ads->RequestRewaredVideo();
    EXPECT_EQ(mobile.video().loadCount(), 2);
    EXPECT_EQ(cached.calls("Default").cacheRewardedVideo, 1);

    // Networks that already hold an ad must not be asked again, so the totals from the first round
    // stay the same.
    setReady(true, true);
    setVideoReady(true, true);
    ads->RequestInterstitial();
    ads->RequestRewaredVideo();
    EXPECT_EQ(mobile.interstitials().size(), 2u);
    EXPECT_EQ(cached.calls("Default").cacheInterstitial, 1);
    EXPECT_EQ(mobile.video().loadCount(), 2);
    EXPECT_EQ(cached.calls("Default").cacheRewardedVideo, 1);
    EXPECT_TRUE(ads->IsInterstitialLoaded());
    EXPECT_TRUE(ads->IsRewardBasedVideoLoaded());

    ads->NoVideo = true;
    setVideoReady(false, false);
    ads->RequestRewaredVideo();
    EXPECT_EQ(mobile.video().loadCount(), 2);
    // NoVideo hides videos that are already loaded as well as stopping new requests.
    setVideoReady(true, true);
    EXPECT_FALSE(ads->IsRewardBasedVideoLoaded());
}

// HideBanner() is called once before the switch is set, yet two hides are expected, so the policy
// or its handler issues the other one itself. With NoBanner set, both calls leave the banner
// alone, the hide included.
TEST_F(AdPolicyTest, BannerFollowsTheNoBannerSwitch) {
    PWAdsHandler* ads = policy();
    engine::ManualMobileAd& banner = *mobile.banners().back();
    ads->ShowBanner();
    ads->HideBanner();
    EXPECT_EQ(banner.showCount(), 1);
    EXPECT_EQ(banner.hideCount(), 2);
    ads->NoBanner = true;
    ads->ShowBanner();
    ads->HideBanner();
    EXPECT_EQ(banner.showCount(), 1);
    EXPECT_EQ(banner.hideCount(), 2);
}

// --- rewarded-video state ------------------------------------------------------------------------

TEST_F(AdPolicyTest, RewardedVideoOutcomes) {
    // InPlayFail is raised through the cached network's events alone, so it appears just in rows
    // that use the second network.
    enum Event { Reward, Close, InPlayFail };
    const struct {
        const char* name;
        bool fromSecondNetwork;
        std::vector<Event> events;
        VIDEO_AD_STATUS result;
        bool finished;
    } cases[] = {
        {"WatchedOnTheSecondNetwork", true, {Reward, Close}, VIDEO_AD_STATUS::SUCCESS, true},
        {"WatchedOnTheMobileNetwork", false, {Reward, Close}, VIDEO_AD_STATUS::SUCCESS, true},
        {"SkippedOnTheSecondNetwork", true, {Close}, VIDEO_AD_STATUS::FAILED, true},
        {"SkippedOnTheMobileNetwork", false, {Close}, VIDEO_AD_STATUS::FAILED, true},
        {"FailedWhilePlaying", true, {InPlayFail}, VIDEO_AD_STATUS::FAILED, true},
        {"CloseThenRewardClearsFinished", false, {Close, Reward}, VIDEO_AD_STATUS::FAILED, false},
        {"NoReportKeepsWaiting", true, {}, VIDEO_AD_STATUS::WAITTING, false},
    };
    PWAdsHandler* ads = policy();
    for (const auto& c : cases) {
        // Every row starts from INVALID, so a row cannot pass on what the previous one left
        // behind.
        ads->ResetRewardedVideoFlags();
        PWAdsHandler::SetShowCBRewardedVideo(c.fromSecondNetwork ? 1 : 0);
        setVideoReady(!c.fromSecondNetwork, c.fromSecondNetwork);
        ads->ShowRewardBasedVideo(true);
        ASSERT_TRUE(ads->IsRewaredVideoShowing()) << c.name;
        // The networks report from a thread of their own.
        std::thread network([&] {
            for (Event e : c.events) {
                if (c.fromSecondNetwork) {
                    const auto events = cached.events();
                    if (e == Reward) events->rewardedVideoCompleted("Default", 1);
                    if (e == Close) events->rewardedVideoClosed("Default");
                    if (e == InPlayFail)
                        events->inPlayLoadFailed("Default", engine::CachedAdsError::Internal);
                } else {
                    if (e == Reward) mobile.video().raiseRewarded({"coins", 1});
                    if (e == Close) mobile.video().raiseClosed();
                }
            }
        });
        // All reports have been raised once the thread is joined, so the check that follows shows
        // that they wait for the frame and are not merely late.
        network.join();
        EXPECT_TRUE(ads->IsRewaredVideoShowing())
            << c.name << ": nothing changes before the main thread's frame";
        test::stepFrame(world);
        // The first deciding event fixes the result: after Close then Reward it stays FAILED,
        // although the late reward still clears the finished flag. Callers must therefore not
        // assume that finished, once true, stays true until a reset.
        EXPECT_EQ(ads->m_videoResult, c.result) << c.name;
        EXPECT_EQ(ads->IsRewaredVideoFinished(), c.finished) << c.name;
        EXPECT_EQ(ads->IsRewaredVideoShown(), c.result == VIDEO_AD_STATUS::SUCCESS) << c.name;
    }
}

TEST_F(AdPolicyTest, OnlyTheFirstReportAfterAShowDecides) {
    PWAdsHandler* ads = policy();
    // No show is pending, so a stray success report must not hand out a reward.
    ads->OnPWVideoResult(true, true);
    EXPECT_EQ(ads->m_videoResult, VIDEO_AD_STATUS::INVALID) << "no video was shown";
    EXPECT_FALSE(ads->IsRewaredVideoFinished());

    setVideoReady(true, false);
    ads->ShowRewardBasedVideo(false);
    ads->OnPWVideoResult(false, false);
    // The failure above has already ended the wait, so this later success must not turn it into a
    // reward.
    ads->OnPWVideoResult(true, true);
    EXPECT_EQ(ads->m_videoResult, VIDEO_AD_STATUS::FAILED);
    EXPECT_TRUE(ads->IsRewaredVideoFinished());

    ads->ShowRewardBasedVideo(false); // a second show restarts the wait
    EXPECT_EQ(ads->m_videoResult, VIDEO_AD_STATUS::WAITTING);
    EXPECT_FALSE(ads->IsRewaredVideoFinished());
    ads->ResetRewardedVideoFlags();
    EXPECT_EQ(ads->m_videoResult, VIDEO_AD_STATUS::INVALID);
    EXPECT_FALSE(ads->m_showingVideoAdd);
}

// The network handler outlives the policy and still holds a callback meant for it. There is no
// value to compare: the test passes if the call returns without touching the dead policy.
TEST_F(AdPolicyTest, ADestroyedPolicyHearsNothing) {
    PWAdsHandler* ads = policy();
    PWGoogleAdsHandler* google = PWGoogleAdsHandler::Instance();
    world.destroy(ads->node());
    // destroy() only marks the node; the policy is really gone after this call, which is the state
    // the callback has to cope with.
    world.runDestroys();
    google->m_OnVideoResult(true, true); // must not touch the destroyed policy
}

// --- settings ----------------------------------------------------------------------------------

TEST_F(AdPolicyTest, SettingsLoadFromTheStoreWithTheirDefaults) {
    policy();
    EXPECT_EQ(PWAdsHandler::GetIMax(), 5);
    EXPECT_EQ(PWAdsHandler::GetIMin(), 3);
    EXPECT_EQ(PWAdsHandler::GetShowCBI(), 0);
    EXPECT_EQ(PWAdsHandler::GetShowCBRewardedVideo(), 1);
    EXPECT_FALSE(PWAdsHandler::TestAd) << "initialisation clears the test-ad flag";

    // Writes the store directly, so the new values are not seen until UpdateAdsCfg() reads them.
    // The minimum's key is still absent, which is why it stays at 3.
    prefs.setInt("ads_i_max", 9);
    prefs.setInt("ads_cb_rv", 0);
    PWAdsHandler::UpdateAdsCfg();
    EXPECT_EQ(PWAdsHandler::GetIMax(), 9);
    EXPECT_EQ(PWAdsHandler::GetIMin(), 3);
    EXPECT_EQ(PWAdsHandler::GetShowCBRewardedVideo(), 0);
    EXPECT_FALSE(policy()->ShouldShowCBRewardedVideo());

    prefs.deleteAll();
    PWAdsHandler::UpdateAdsCfg();
    EXPECT_EQ(PWAdsHandler::GetIMax(), 9) << "an absent key keeps the current value";
}

TEST_F(AdPolicyTest, SettersWriteTheStoreAndTakeEffectAtOnce) {
    policy();
    PWAdsHandler::SetIMax(8);
    PWAdsHandler::SetIMin(2);
    PWAdsHandler::SetShowCBI(1);
    PWAdsHandler::SetShowCBRewardedVideo(0);
    // The fallbacks passed to getInt() differ from the expected values, so a setter that wrote
    // nothing would fail these checks.
    EXPECT_EQ(prefs.getInt("ads_i_max", 0), 8);
    EXPECT_EQ(prefs.getInt("ads_i_min", 0), 2);
    EXPECT_EQ(prefs.getInt("ads_cb_i", 0), 1);
    EXPECT_EQ(prefs.getInt("ads_cb_rv", 1), 0);
    EXPECT_EQ(PWAdsHandler::GetIMax(), 8);
    EXPECT_EQ(PWAdsHandler::GetIMin(), 2);
    EXPECT_TRUE(policy()->ShouldShowCBI());
    EXPECT_FALSE(policy()->ShouldShowCBRewardedVideo());
    EXPECT_EQ(prefs.flushes, 0) << "the store is not flushed";
}

// The settings are stored before policy() creates the handler, which must pick them up without a
// call to UpdateAdsCfg().
TEST_F(AdPolicyTest, StoredSettingsApplyFromCreation) {
    prefs.setInt("ads_i_max", 7);
    prefs.setInt("ads_cb_i", 1);
    PWAdsHandler* ads = policy();
    EXPECT_EQ(PWAdsHandler::GetIMax(), 7);
    EXPECT_TRUE(ads->ShouldShowCBI());
    EXPECT_EQ(ads->m_ignoreInterstitial, 5) << "the countdown started before the stored values were read";
}

TEST(AdPolicyWorlds, CountersStayReadableOnceTheRunsWorldIsGone) {
    // The networks are declared outside the world's scope so that they outlive it and the policy
    // inside it.
    engine::ManualMobileAds mobile;
    engine::ManualCachedAds cached;
    mobile.setOpensOnShow(true);
    PWGoogleAdsHandler::InstallNetwork(&mobile);
    PWChartboostHandler::InstallNetwork(&cached);
    {
        engine::World run;
        PWAdsHandler* ads = PWAdsHandler::Instance();
        mobile.interstitials().back()->setLoaded(true);
        // Videos prefer the cached network by default, but it has nothing ready here, so both
        // video shows fall back to the mobile one.
        mobile.video().setLoaded(true);
        ads->ShowInterstitial(false, true);
        ads->ShowRewardBasedVideo(false);
        ads->ShowRewardBasedVideo(false);
        // The counters move when the reports are applied, so this frame has to run while the world
        // still exists.
        test::stepFrame(run);
    }
    ASSERT_EQ(engine::World::current(), nullptr);
    EXPECT_EQ(PWAdsHandler::InterstitialsShown(), 1); // as the run's summary reads them
    EXPECT_EQ(PWAdsHandler::RewardedVideosShown(), 2);
    // The handlers hold plain pointers to these local networks, so they are cleared before the
    // locals go out of scope and later tests cannot reach them.
    PWGoogleAdsHandler::InstallNetwork(nullptr);
    PWChartboostHandler::InstallNetwork(nullptr);
}

TEST(AdPolicyWorlds, ANewWorldStartsFromTheDefaults) {
    {
        engine::World world;
        // This read has to come before the writes: the first use in a new world resets the class
        // settings to their defaults, which would wipe out the 42.
        PWAdsHandler::GetIMax(); // the class settings now belong to this world
        PWAdsHandler::INTERSITIAL_TIME_MAX = 42;
        PWAdsHandler::TestAd = false;
        EXPECT_EQ(PWAdsHandler::GetIMax(), 42);
    }
    engine::World world;
    EXPECT_EQ(PWAdsHandler::GetIMax(), 5);
    // The flag starts out true and is cleared when a policy is initialised; no policy is created
    // here, so the default shows through, not the false set in the first world.
    EXPECT_TRUE(PWAdsHandler::TestAd);
    EXPECT_EQ(PWAdsHandler::InterstitialsShown(), 0);
}

} // namespace
