// The mix's last stage: quiet mixes come back at full level untouched, loud ones never clip.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "engine/audio/MasterLimiter.h"

namespace {

std::vector<std::int16_t> stereoSine(float amplitude, int frames) {
    std::vector<std::int16_t> out;
    for (int i = 0; i < frames; ++i) {
        const auto v =
            static_cast<std::int16_t>(amplitude * 32767.0f * std::sin(0.05f * static_cast<float>(i)));
        out.push_back(v);
        out.push_back(v);
    }
    return out;
}

// Samples are widened to int before the absolute value, since -32768 has no positive counterpart
// in int16. An empty vector gives 0.
int peakOf(const std::vector<std::int16_t>& samples) {
    int peak = 0;
    for (const std::int16_t s : samples)
        peak = std::max(peak, std::abs(static_cast<int>(s)));
    return peak;
}

TEST(MasterLimiter, AQuietMixGetsItsHeadroomBackUnchanged) {
    engine::MasterLimiter limiter(44100, 2);
    std::vector<std::int16_t> mix = stereoSine(0.2f, 4000); // mixed at half level
    const std::vector<std::int16_t> before = mix;
    limiter.process(mix.data(), mix.size());
    // The doubled peak is about 13106, far below the ceiling near 29196, so the gain has no reason
    // to leave 1. The tolerance of 1 allows for rounding.
    for (std::size_t i = 0; i < mix.size(); ++i)
        ASSERT_NEAR(mix[i], 2 * before[i], 1) << i;
    EXPECT_FLOAT_EQ(limiter.currentGain(), 1.0f);
}

TEST(MasterLimiter, ALoudMixIsHeldAtTheCeilingAndRecoversAfterwards) {
    engine::MasterLimiter limiter(44100, 2);
    std::vector<std::int16_t> loud = stereoSine(0.95f, 4000); // would be 1.9 of full scale
    limiter.process(loud.data(), loud.size());
    EXPECT_LE(peakOf(loud), static_cast<int>(0.891f * 32768.0f) + 1);
    EXPECT_GT(peakOf(loud), static_cast<int>(0.85f * 32768.0f)) << "turned down to the ceiling, not below";
    EXPECT_LT(limiter.currentGain(), 0.6f);

    std::vector<std::int16_t> silence(2 * 44100, 0); // a second of nothing: the gain comes back
    limiter.process(silence.data(), silence.size());
    EXPECT_GT(limiter.currentGain(), 0.99f);
}

TEST(MasterLimiter, ChannelsAreTurnedDownTogether) {
    engine::MasterLimiter limiter(44100, 2);
    // Two frames, left 30000 and right 1000. Doubled on its own, the right side would reach
    // exactly 2000.
    std::vector<std::int16_t> mix{30000, 1000, 30000, 1000};
    limiter.process(mix.data(), mix.size());
    EXPECT_LT(mix[1], 2000) << "the quiet side follows the loud side's gain";
    EXPECT_NEAR(static_cast<float>(mix[0]) / static_cast<float>(mix[1]), 30.0f, 0.5f) << "balance kept";
}

} // namespace
