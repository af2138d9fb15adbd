// The skeletal-animation runtime: bones bound by name, track 0 with loop and completion, poses
// sampled from keyframes relative to the set-up pose, and the per-frame step of the system.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "engine/anim/SkeletonAnimation.h"
#include "engine/anim/SkeletonSystem.h"
#include "engine/host/App.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"

namespace {

using engine::BoneChannel;
using engine::KeyInterpolation;
using engine::Vec3;

// Builds the skeleton shared by the tests. A timeline names its bone by index into the bones list,
// so 0 is arm, 1 is hand and 2 is tail. The rig has no node called tail, which exercises the
// skipping of a bone that cannot be bound.
std::shared_ptr<engine::SkeletonData> twoBones() {
    auto d = std::make_shared<engine::SkeletonData>();
    d->bones = {"arm", "hand", "tail"};
    // 0.5 s: the arm rises by one unit; the hand turns 90 degrees and doubles in size.
    d->animations.push_back(
        {"raise",
         0.5f,
         {{0, BoneChannel::Position, KeyInterpolation::Linear, {{0, Vec3(0)}, {0.5f, {0, 1, 0}}}},
          {1, BoneChannel::Rotation, KeyInterpolation::Linear, {{0, Vec3(0)}, {0.5f, {0, 0, 90}}}},
          {1, BoneChannel::Scale, KeyInterpolation::Linear, {{0, Vec3(1)}, {0.5f, Vec3(2)}}},
          {2, BoneChannel::Position, KeyInterpolation::Linear, {{0, {5, 0, 0}}}}}});
    // Keys no bone at all, so playing it shows what happens to bones an animation leaves alone.
    d->animations.push_back({"still", 1.0f, {}});
    return d;
}

// The log capture comes first so that it is already listening when the skeleton binds its bones.
// The world precedes the system and the app, which both refer to it.
struct Rig {
    engine::LogCapture log;
    engine::World world;
    engine::HeadlessBackend backend;
    engine::SkeletonSystem system{world};
    engine::App app{world, backend};
    engine::SceneNode* root = nullptr;
    engine::SceneNode* arm = nullptr;
    engine::SceneNode* hand = nullptr;
    engine::SkeletonAnimation* skel = nullptr;

    Rig() {
        engine::Time::reset();
        app.addSystem(&system);
        // The nodes are in place before the skeleton is added, because bones are bound by name at
        // that point. Arm and hand get a position and scale other than the defaults, so a pose
        // that replaced the set-up values instead of combining with them would give different
        // numbers.
        root = world.createNode("root");
        arm = world.createNode("arm", root);
        arm->setLocalPosition({1, 2, 3});
        hand = world.createNode("hand", arm);
        hand->setLocalScale(Vec3(0.5f));
        skel = root->addComponent<engine::SkeletonAnimation>(twoBones());
    }
    /// Frames of 1/60 s.
    void frames(int n) { app.run(static_cast<std::uint64_t>(n)); }
};

TEST(SkeletonAnimation, BindsTheBonesItFindsAndSkipsTheMissingOne) {
    Rig r;
    EXPECT_EQ(r.skel->boundBones(), 2);
    r.skel->setAnimation(0, "raise", false);
    // More than the 31 frames the animation needs, so the arm is holding its last key.
    r.frames(40);
    EXPECT_NEAR(r.arm->localPosition().y, 3.0f, 1e-4f) << "set-up 2 plus the key's 1";
}

TEST(SkeletonAnimation, AnUnknownAnimationOrTrackIsAnErrorAndChangesNothing) {
    Rig r;
    ASSERT_NE(r.skel->setAnimation(0, "raise", true), nullptr);
    // The failed call returns null and leaves the looping entry set just before in place, as the
    // checks on current(0) confirm.
    EXPECT_EQ(r.skel->setAnimation(0, "fly", false), nullptr);
    EXPECT_TRUE(r.log.contains("SkeletonAnimation: no animation named fly", engine::LogLevel::Error));
    // Track 0 is the only one that accepts an animation; another index gives null both here and
    // from current().
    EXPECT_EQ(r.skel->setAnimation(1, "raise", false), nullptr);
    ASSERT_NE(r.skel->current(0), nullptr);
    EXPECT_EQ(r.skel->current(0)->animation, "raise");
    EXPECT_TRUE(r.skel->current(0)->loop);
    EXPECT_EQ(r.skel->current(1), nullptr);
}

TEST(SkeletonAnimation, APlayOnceEntryCompletesAfterItsDurationAndHoldsItsLastPose) {
    Rig r;
    EXPECT_EQ(r.skel->current(0), nullptr) << "nothing set yet";
    r.skel->setAnimation(0, "raise", false);
    r.frames(1);
    EXPECT_FLOAT_EQ(r.skel->current(0)->trackTime, 0.0f) << "the frame it was set shows the first pose";
    EXPECT_NEAR(r.arm->localPosition().y, 2.0f, 1e-5f);
    // The first frame did not advance the time, so after 30 frames the entry stands at 29/60 s,
    // just short of 0.5 s. One more frame completes it.
    r.frames(29);
    EXPECT_FALSE(r.skel->current(0)->isComplete());
    r.frames(1);
    EXPECT_TRUE(r.skel->current(0)->isComplete()) << "30 steps of 1/60 s";
    // Half a second past the end, the pose must not wrap or fall back to the set-up pose.
    r.frames(30);
    EXPECT_NEAR(r.arm->localPosition().y, 3.0f, 1e-4f);
    EXPECT_NEAR(r.hand->localScale().x, 1.0f, 1e-4f) << "set-up 0.5 times the key's 2";
    EXPECT_NEAR(r.hand->localEulerAngles().z, 90.0f, 1e-2f);
}

TEST(SkeletonAnimation, ALoopingEntryWrapsItsPoseAndCountsAsCompleteAfterOnePass) {
    Rig r;
    r.skel->setAnimation(0, "raise", true);
    r.frames(1 + 45); // 0.75 s: a quarter into the second pass
    EXPECT_TRUE(r.skel->current(0)->isComplete());
    // 0.75 s wraps to 0.25 s, halfway between the keys at 0 and 0.5 s, so the arm is at 2 + 0.5.
    EXPECT_NEAR(r.arm->localPosition().y, 2.5f, 1e-3f);
}

TEST(SkeletonAnimation, SettingAnotherAnimationOrClearingTheTrackGoesBackToTheSetUpPose) {
    Rig r;
    r.skel->setAnimation(0, "raise", false);
    r.frames(40);
    r.skel->setAnimation(0, "still", false);
    r.frames(1);
    EXPECT_NEAR(r.arm->localPosition().y, 2.0f, 1e-5f) << "bones the animation does not key";
    r.skel->setAnimation(0, "raise", false);
    // Leaves the animation partway, at 19/60 s, where the hand's scale is about 0.82. Reading 0.5
    // afterwards therefore proves that clearing restored it.
    r.frames(20);
    r.skel->clearTrack(0);
    r.frames(1);
    EXPECT_EQ(r.skel->current(0), nullptr);
    EXPECT_NEAR(r.hand->localScale().x, 0.5f, 1e-5f);
}

TEST(SkeletonAnimation, ADisabledSkeletonStandsStill) {
    Rig r;
    r.skel->setAnimation(0, "raise", false);
    r.skel->setEnabled(false);
    r.frames(20);
    EXPECT_FLOAT_EQ(r.skel->current(0)->trackTime, 0.0f);
    r.skel->setEnabled(true);
    // The first enabled frame shows the first pose at time zero and the second advances by 1/60 s,
    // so the disabled frames count neither as time nor as that first showing.
    r.frames(2);
    EXPECT_NEAR(r.skel->current(0)->trackTime, 1.0f / 60.0f, 1e-5f);
}

TEST(SkeletonAnimation, BadDataIsRefusedWithAnError) {
    engine::LogCapture log;
    engine::World world;
    auto d = std::make_shared<engine::SkeletonData>();
    d->bones = {"a"};
    // The skeleton has a single bone, so 0 is the only valid index and 3 is out of range. The
    // error is logged when the component is added, and the animation cannot be set afterwards.
    d->animations.push_back({"x", 1.0f, {{3, BoneChannel::Position, KeyInterpolation::Linear, {}}}});
    auto* skel = world.createNode("a")->addComponent<engine::SkeletonAnimation>(d);
    EXPECT_TRUE(log.contains("SkeletonAnimation: animation x moves a bone that does not exist",
                             engine::LogLevel::Error));
    EXPECT_EQ(skel->setAnimation(0, "x", false), nullptr);
}

// One reading of a timeline: the time to sample and the x value expected there. The name becomes
// the test's suffix, so it may hold only letters, digits and underscores.
struct SampleCase {
    const char* name;
    KeyInterpolation interpolation;
    float time;
    float expected;
};

// GoogleTest finds this by argument-dependent lookup and prints the case's name in failures
// instead of its raw bytes.
void PrintTo(const SampleCase& c, std::ostream* os) {
    *os << c.name;
}

class TimelineSample : public ::testing::TestWithParam<SampleCase> {};

TEST_P(TimelineSample, GivesTheValueBetweenItsKeys) {
    const SampleCase& c = GetParam();
    // Keys at 1 s and 3 s with values 10 and 20, so the fraction between them is (time − 1) / 2.
    // Times outside the keys take the nearest key's value.
    engine::BoneTimeline t{0, BoneChannel::Position, c.interpolation, {{1, Vec3(10)}, {3, Vec3(20)}}};
    EXPECT_NEAR(t.sample(c.time).x, c.expected, 1e-4f);
}

// SmoothQuarter follows 3u² − 2u³: at 1.5 s u is 0.25, which gives 0.15625 and so 10 + 1.5625 =
// 11.5625. At the half, smooth and linear agree on 15. Stepped keeps 10 until the key at 3 s is
// reached.
INSTANTIATE_TEST_SUITE_P(
    Keys, TimelineSample,
    ::testing::Values(SampleCase{"BeforeTheFirstKey", KeyInterpolation::Linear, 0.0f, 10},
                      SampleCase{"AfterTheLastKey", KeyInterpolation::Linear, 5.0f, 20},
                      SampleCase{"LinearQuarter", KeyInterpolation::Linear, 1.5f, 12.5f},
                      SampleCase{"SmoothQuarter", KeyInterpolation::Smooth, 1.5f, 11.5625f},
                      SampleCase{"SmoothHalf", KeyInterpolation::Smooth, 2.0f, 15},
                      SampleCase{"SteppedHolds", KeyInterpolation::Stepped, 2.9f, 10}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
