// IsSkelAnimationRunning: a skeleton, an entry on track 0, and that entry looping or unfinished.
#include <gtest/gtest.h>

#include "engine/anim/SkeletalAnimator.h"
#include "services/PWHelper.h"

namespace {

// The test steers playback through the fields; setAnimation and clearTrack do nothing. Tracks
// other than 0 are always empty, so code asking for the wrong track would see nothing running.
class FakeSkeleton : public engine::SkeletalAnimator {
public:
    engine::TrackEntry entry;
    bool playing = false;
    const engine::TrackEntry* setAnimation(int, std::string_view, bool) override { return nullptr; }
    const engine::TrackEntry* current(int track) const override {
        return track == 0 && playing ? &entry : nullptr;
    }
    void clearTrack(int) override {}
};

TEST(PWHelperSkel, RunningMeansAnEntryThatLoopsOrHasNotCompleted) {
    EXPECT_FALSE(PW::PWHelper::IsSkelAnimationRunning(nullptr));
    FakeSkeleton s;
    EXPECT_FALSE(PW::PWHelper::IsSkelAnimationRunning(&s)) << "nothing on track 0";
    s.playing = true;
    // With a duration of 1, a track time of 0.5 is halfway through and 1 counts as complete. The
    // time stays at 1 when loop is set, so looping alone turns the answer back to true.
    s.entry.duration = 1;
    s.entry.trackTime = 0.5f;
    EXPECT_TRUE(PW::PWHelper::IsSkelAnimationRunning(&s));
    s.entry.trackTime = 1;
    EXPECT_FALSE(PW::PWHelper::IsSkelAnimationRunning(&s)) << "played once, complete";
    s.entry.loop = true;
    EXPECT_TRUE(PW::PWHelper::IsSkelAnimationRunning(&s)) << "a looping entry always runs";
}

} // namespace
