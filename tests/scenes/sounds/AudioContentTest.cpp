// The sound bank made on its own thread while the logo plays: the same sounds as one made at once.
#include "scenes/sounds/AudioContent.h"

#include "scenes/sounds/SoundBank.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace PW {
namespace {

TEST(AudioContentTest, TheBankMadeBehindTheFramesHoldsTheSameSamplesAsOneMadeAtOnce) {
    AudioContent::Prepare();
    AudioContent::Prepare(); // a second call starts nothing new
    const SoundBank& prepared = AudioContent::Bank();
    EXPECT_EQ(&prepared, &AudioContent::Bank()) << "one bank per process";

    const SoundBank here;
    ASSERT_EQ(prepared.names(), here.names());
    for (const std::string& name : here.names()) {
        const auto a = prepared.clip(name), b = here.clip(name);
        ASSERT_TRUE(a && b) << name;
        EXPECT_EQ(a->channels(), b->channels()) << name;
        EXPECT_TRUE(std::ranges::equal(a->pcm(), b->pcm())) << name;
    }
}

} // namespace
} // namespace PW
