// The helper's scene searches and animation test, and the ways out to the store and the maker's pages.
#include <gtest/gtest.h>

#include "engine/anim/SkeletalAnimator.h"
#include "engine/runtime/Log.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "services/PWHelper.h"
#include "services/PWNativeShare.h"
#include "support/TestServicesPlatform.h"

using PW::PWHelper;

namespace {

/// root
///  +- A (text)
///  |   +- Target            (no text)
///  |       +- Target (text)   <- deeper, first with the component in pre-order
///  +- Target (text)          <- shallower, but later in pre-order
class FindChildRecursiveTest : public ::testing::Test {
protected:
    // The root and A are decoys: the root has the right name and a text but is where the search
    // starts, and A has a text under the wrong name. "bare" has the right name but no text.
    void SetUp() override {
        root = world.createNode("Target");
        root->addComponent<engine::UiText>();
        a = world.createNode("A", root);
        a->addComponent<engine::UiText>();
        bare = world.createNode("Target", a);
        deep = world.createNode("Target", bare);
        deepText = deep->addComponent<engine::UiText>();
        late = world.createNode("Target", root);
        lateText = late->addComponent<engine::UiText>();
    }
    engine::World world;
    engine::SceneNode *root = nullptr, *a = nullptr, *bare = nullptr, *deep = nullptr, *late = nullptr;
    engine::UiText *deepText = nullptr, *lateText = nullptr;
};

TEST_F(FindChildRecursiveTest, TheFirstMatchInPreOrderWinsAndANameWithoutTheComponentDoesNotStopIt) {
    // The walk rejects A by its name, passes through the first Target because it has no text, and
    // stops at the one below it. The shallower Target is not reached; a breadth-first search would
    // return that one instead.
    EXPECT_EQ(PWHelper::FindChildRecursive<engine::UiText>(root, "Target"), deepText);
}

TEST_F(FindChildRecursiveTest, TheSearchedNodeItselfNeverMatches) {
    // This node has both the name and the text but no children, so the result is null. Starting
    // one level up finds it as a child.
    EXPECT_EQ(PWHelper::FindChildRecursive<engine::UiText>(deep, "Target"), nullptr);
    EXPECT_EQ(PWHelper::FindChildRecursive<engine::UiText>(bare, "Target"), deepText);
}

TEST_F(FindChildRecursiveTest, NothingMatchingIsNone) {
    EXPECT_EQ(PWHelper::FindChildRecursive<engine::UiText>(root, "Missing"), nullptr);
    // The name exists but no node of that name carries this component. A null start node is
    // accepted too and gives null.
    EXPECT_EQ(PWHelper::FindChildRecursive<engine::RectTransform>(root, "Target"), nullptr);
    EXPECT_EQ(PWHelper::FindChildRecursive<engine::UiText>(nullptr, "Target"), nullptr);
    // Destruction is immediate, so the next search already sees the deep node without its text and
    // moves on to the later Target.
    world.destroyImmediate(deepText);
    EXPECT_EQ(PWHelper::FindChildRecursive<engine::UiText>(root, "Target"), lateText);
}

// Hands out the caller's entry without owning it, so the entry must outlive the skeleton. A null
// track0 stands for an empty track.
struct Skeleton : engine::SkeletalAnimator {
    const engine::TrackEntry* track0 = nullptr;
    const engine::TrackEntry* setAnimation(int, std::string_view, bool) override { return nullptr; }
    const engine::TrackEntry* current(int track) const override { return track == 0 ? track0 : nullptr; }
    void clearTrack(int) override {}
};

// The expected result is hasEntry and (looping or not complete). Without an entry the other two
// inputs play no part.
struct SkelCase {
    const char* name;
    bool hasEntry;
    bool looping;
    bool complete;
    bool running;
};

class SkelAnimationRunning : public ::testing::TestWithParam<SkelCase> {};

TEST_P(SkelAnimationRunning, FollowsTrackZerosEntry) {
    engine::TrackEntry entry;
    entry.loop = GetParam().looping;
    entry.duration = 1.0f;
    // Completion is expressed through time against the duration of 1: at 1.0 the entry is
    // complete, at 0.5 it is not.
    entry.trackTime = GetParam().complete ? 1.0f : 0.5f;
    Skeleton skel;
    skel.track0 = GetParam().hasEntry ? &entry : nullptr;
    EXPECT_EQ(PWHelper::IsSkelAnimationRunning(&skel), GetParam().running);
}

// The last argument names each case after its row. Test names must be unique and use only letters,
// digits and underscores, so new rows have to follow that.
INSTANTIATE_TEST_SUITE_P(Table, SkelAnimationRunning,
                         ::testing::Values(SkelCase{"LoopAfterACycle", true, true, true, true},
                                           SkelCase{"LoopInItsFirstCycle", true, true, false, true},
                                           SkelCase{"OneShotPlaying", true, false, false, true},
                                           SkelCase{"OneShotFinished", true, false, true, false},
                                           SkelCase{"EmptyTrack", false, false, false, false}),
                         [](const ::testing::TestParamInfo<SkelCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(SkelAnimationRunningNone, NoSkeletonIsNotRunning) {
    EXPECT_FALSE(PWHelper::IsSkelAnimationRunning(nullptr));
}

TEST(PWHelperLinks, TheStoreAndTheMakersPagesGoToTheUrlOpener) {
    test::TestServicesPlatform services;
    PWHelper::RateUs();
    PWHelper::MoreGames();
    PWHelper::LikeFacebook();
    EXPECT_EQ(PWHelper::GetAppLink(), Info::AppInfo::INVITE_LINK);
    // The literal repeats the finished link on purpose: comparing with the constant alone would
    // still pass if the constant were wrong.
    EXPECT_EQ(PWHelper::GetAppLink(), "https://play.google.com/store/apps/details?id=com.pexwood.brickloft");
    // The opener records in call order, so the list also ties each method to its own page.
    EXPECT_EQ(services.urls.opened, (std::vector<std::string>{PWHelper::GetAppLink(), PWHelper::PEXWOOD_LINK,
                                                              PWHelper::FACEBOOK_URL}));
    EXPECT_TRUE(services.urls.refused.empty());
}

TEST(PWHelperLinks, FillReplacesEveryPlaceholder) {
    // Each placeholder is replaced in one pass that continues behind the inserted value. Scanning
    // the value again would never end when it contains the placeholder itself.
    EXPECT_EQ(Info::AppInfo::Fill("a{0}b{0}", "x"), "axbx");
    EXPECT_EQ(Info::AppInfo::Fill("{0}", "{0}"), "{0}")
        << "a value holding the placeholder is not filled again";
    EXPECT_EQ(Info::AppInfo::Fill(PWHelper::APP_BUNDLE_ID_PREFIX, "other"), "com.pexwood.other");
}

TEST(PWHelperLinks, OnlineFollowsThePlatformsReachability) {
    test::TestServicesPlatform services;
    EXPECT_TRUE(PWHelper::IsOnline());
    services.reachability.value = engine::NetworkReachability::NotReachable;
    EXPECT_FALSE(PWHelper::IsOnline());
    // A carrier connection counts as online just like the default state; only NotReachable does
    // not.
    services.reachability.value = engine::NetworkReachability::ViaCarrierDataNetwork;
    EXPECT_TRUE(PWHelper::IsOnline());
}

TEST(PWHelperLinks, WithoutAPlatformNothingOpensAndNothingIsOnline) {
    // With no platform installed the helper has neither an opener nor a reachability source. It
    // warns and reports offline instead of failing.
    PW::ServicesPlatform::Install(nullptr);
    engine::LogCapture log;
    PWHelper::RateUs();
    EXPECT_TRUE(log.contains("No URL opener on this platform", engine::LogLevel::Warning));
    EXPECT_FALSE(PWHelper::IsOnline());
}

} // namespace

namespace {

struct RecordingSheet : engine::ShareSheet {
    std::vector<engine::ShareContent> shared;
    void share(const engine::ShareContent& c) override { shared.push_back(c); }
};

TEST(PWNativeShareTest, SharesTheTextAsTitleAndSubjectAndTheLinkAsTheText) {
    test::TestServicesPlatform services;
    RecordingSheet sheet;
    // Works on a copy of the platform so that only the share sheet is exchanged and the other
    // services stay as they were set up.
    PW::ServicesPlatform platform = services.platform;
    platform.share = &sheet;
    PW::ServicesPlatform::Install(&platform);
    engine::World world;
    auto* share = world.createNode("Share")->addComponent<PWNativeShare>();
    EXPECT_EQ(share->ScreenshotName, "screenshot.png");
    // The first argument becomes both title and subject, and the link takes the place of the text.
    // The third argument appears in none of the checked fields.
    share->ShareScreenshotWithText("Beat my tower!", "https://example.com/app", "ignored");
    ASSERT_EQ(sheet.shared.size(), 1u);
    EXPECT_EQ(sheet.shared[0].title, "Beat my tower!");
    EXPECT_EQ(sheet.shared[0].subject, "Beat my tower!");
    EXPECT_EQ(sheet.shared[0].text, "https://example.com/app");
}

} // namespace
