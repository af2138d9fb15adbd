// Synthesis toolkit: envelope shape, oscillator pitch, filters, mixing, resampling and WAV images.
#include "engine/audio/Synth.h"
#include "engine/audio/AudioClip.h"
#include "engine/audio/SignalAnalysis.h"
#include "engine/runtime/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace engine::synth {
namespace {

constexpr int kRate = kSampleRate;

// Returns a view, not a copy, so `b` must outlive it. Only the end is clamped to the buffer:
// `from` must lie inside it, or `e - a` wraps around. Frames are used directly as indices, which
// fits mono buffers only.
std::span<const float> seconds(const Buffer& b, float from, float to) {
    const std::size_t a = frameCount(from), e = std::min(frameCount(to), b.size());
    return std::span<const float>(b).subspan(a, e - a);
}

TEST(SynthEnvelope, FollowsAttackDecaySustainRelease) {
    const Adsr env{.attack = 0.01f, .decay = 0.1f, .sustain = 0.6f, .release = 0.2f};
    const float releaseAt = 0.5f;
    struct Point {
        float t;
        float level;
    };
    // Each point sits on a phase or a boundary: 0.005 is halfway up the attack, 0.11 is attack
    // plus decay, where sustain is reached, and 0.7 is releaseAt plus release, where the level is
    // zero. Times before the start are silent too.
    const Point points[] = {
        {0.0f, 0.0f}, {0.005f, 0.5f}, {0.01f, 1.0f}, {0.11f, 0.6f}, {0.3f, 0.6f},
        {0.5f, 0.6f}, {0.7f, 0.0f},   {1.0f, 0.0f},  {-0.1f, 0.0f},
    };
    for (const Point& p : points)
        EXPECT_NEAR(envelopeLevel(env, p.t, releaseAt), p.level, 1e-4f) << "t=" << p.t;

    // Decay and release fall steadily, faster at first (exponential), and never undershoot.
    const float midDecay = envelopeLevel(env, 0.06f, releaseAt);
    // 0.06 is the 0.01 attack plus half of the 0.1 decay. A straight line from 1 to 0.6 would be
    // at 0.8 there, so anything lower shows the curve falls faster at first.
    EXPECT_GT(midDecay, 0.6f);
    EXPECT_LT(midDecay, 0.8f) << "an exponential decay is past its midpoint at half time";
    float previous = 1.0f;
    // The walk starts where the attack peaks, because the level may only fall from there on, and
    // it crosses the release at 0.5. The 1e-6 slack absorbs float rounding on the flat sustain.
    for (float t = 0.01f; t < 0.7f; t += 0.001f) {
        const float level = envelopeLevel(env, t, releaseAt);
        EXPECT_LE(level, previous + 1e-6f) << "t=" << t;
        EXPECT_GE(level, 0.0f);
        previous = level;
    }
}

// Released at 0.05 in a 0.1 attack, the level is 0.5 and falls from there without first completing
// the attack. At 0.16 the release has run for 0.11, longer than its 0.1, so the result must be
// exactly zero.
TEST(SynthEnvelope, EarlyReleaseStartsFromTheLevelReached) {
    const Adsr env{.attack = 0.1f, .decay = 0.1f, .sustain = 0.5f, .release = 0.1f};
    EXPECT_NEAR(envelopeLevel(env, 0.05f, 0.05f), 0.5f, 1e-4f) << "released halfway up the attack";
    EXPECT_LT(envelopeLevel(env, 0.07f, 0.05f), 0.5f);
    EXPECT_EQ(envelopeLevel(env, 0.16f, 0.05f), 0.0f);
}

TEST(SynthEnvelope, AppliedBufferMatchesTheCurve) {
    const Adsr env{.attack = 0.004f, .decay = 0.05f, .sustain = 0.3f, .release = 0.08f};
    // The release times fall in different phases: 0.002 within the attack, 0.03 within the decay
    // (which ends at 0.054), 0.2 in the sustain and the last far beyond the 0.4 second buffer. On
    // a buffer of ones, each sample afterwards is the envelope's own gain.
    for (const float releaseAt : {0.002f, 0.03f, 0.2f, 1e30f}) { // the last is never released
        Buffer ones(frameCount(0.4f), 1.0f);
        applyEnvelope(ones, env, releaseAt);
        for (std::size_t i = 0; i < ones.size(); ++i)
            ASSERT_NEAR(ones[i], envelopeLevel(env, static_cast<float>(i) / kRate, releaseAt), 2e-4f)
                << "frame " << i << " release " << releaseAt;
    }
}

TEST(SynthEnvelope, StrikeRisesThenDiesOut) {
    Buffer ones(frameCount(0.3f), 1.0f);
    applyStrike(ones, 0.002f, 0.2f);
    EXPECT_EQ(ones.front(), 0.0f);
    // The top of the rise can fall between two frames, so the peak is only required to come within
    // 0.01 of full level.
    EXPECT_NEAR(peak(ones), 1.0f, 0.01f);
    EXPECT_EQ(ones[frameCount(0.21f)], 0.0f);
    EXPECT_EQ(ones.back(), 0.0f);
}

struct WaveCase {
    Wave wave;
    float hz;
};

// Averaging over a full second keeps the zero crossing measurement fine enough for the 0.2 %
// tolerance, which is 0.88 Hz at 440 Hz.
TEST(SynthTone, OscillatorsRunAtTheirFrequency) {
    const WaveCase cases[] = {{Wave::Sine, 110.0f},     {Wave::Sine, 440.0f},   {Wave::Sine, 3520.0f},
                              {Wave::Triangle, 261.6f}, {Wave::Square, 500.0f}, {Wave::Saw, 330.0f}};
    for (const WaveCase& c : cases) {
        const Buffer b = tone({.wave = c.wave, .startHz = c.hz, .seconds = 1.0f});
        EXPECT_EQ(b.size(), static_cast<std::size_t>(kRate));
        EXPECT_NEAR(audiotest::zeroCrossingHz(b, kRate), c.hz, c.hz * 0.002f) << static_cast<int>(c.wave);
        EXPECT_LE(peak(b), 1.1f) << "band-limiting may overshoot a little, never much";
        EXPECT_GT(peak(b), 0.9f);
    }
}

TEST(SynthTone, SteadySineStaysAccurateOverLongBuffers) {
    // The recurrence used for steady sines must not drift in phase or amplitude over a long loop.
    const Buffer b = tone({.startHz = 1000.0f, .seconds = 30.0f, .amplitude = 0.5f});
    const std::size_t end = b.size();
    // Accumulated error is largest at the end, so the last 100 frames are the ones compared. The
    // reference is computed in double: after 30 seconds the phase is near 188,500 radians, where
    // neighbouring floats lie about 0.016 apart, far too coarse for a 1e-4 tolerance.
    for (std::size_t i = end - 100; i < end; ++i) {
        const double expected =
            0.5 * std::sin(2.0 * std::numbers::pi * 1000.0 * static_cast<double>(i) / kRate);
        ASSERT_NEAR(b[i], expected, 1e-4) << i;
    }
}

TEST(SynthTone, GlideIsExponentialAndVibratoKeepsTheCentre) {
    // From 200 to 800 Hz in two seconds is one octave per second, so the pitch at time t is 200 *
    // 2^t. Each window is compared with the pitch at its centre: about 203.5 Hz at 0.025 s, 400 Hz
    // at 1 s and 786.3 Hz at 1.975 s. The tolerances are wide because a 0.05 s window holds few
    // periods, only about ten at the low end.
    const Buffer b = tone({.startHz = 200.0f, .endHz = 800.0f, .seconds = 2.0f});
    EXPECT_NEAR(audiotest::zeroCrossingHz(seconds(b, 0.0f, 0.05f), kRate), 200.0f * std::exp2(0.025f), 8.0f);
    EXPECT_NEAR(audiotest::zeroCrossingHz(seconds(b, 0.975f, 1.025f), kRate), 400.0f, 10.0f)
        << "halfway through an exponential glide is the geometric mean";
    EXPECT_NEAR(audiotest::zeroCrossingHz(seconds(b, 1.95f, 2.0f), kRate), 800.0f * std::exp2(-0.025f),
                25.0f);

    // 5 Hz for one second makes five whole swings, so the deviations cancel in the mean. 30 cents
    // at 440 Hz is about 7.7 Hz, well outside the 2 Hz allowed here.
    const Buffer v = tone({.startHz = 440.0f, .seconds = 1.0f, .vibratoHz = 5.0f, .vibratoCents = 30.0f});
    EXPECT_NEAR(audiotest::zeroCrossingHz(v, kRate), 440.0f, 2.0f);
}

TEST(SynthNoise, IsRepeatableBoundedAndCentred) {
    // The same seed must give identical samples and another seed different ones, so sounds built
    // from noise can be reproduced. Uniform values within ±A have an rms of A / sqrt(3), here
    // about 0.289.
    const Buffer a = noise(0.5f, 42u, 0.5f);
    EXPECT_EQ(a, noise(0.5f, 42u, 0.5f));
    EXPECT_NE(a, noise(0.5f, 43u, 0.5f));
    EXPECT_LE(peak(a), 0.5f);
    double mean = 0.0;
    for (float s : a)
        mean += s;
    EXPECT_NEAR(mean / static_cast<double>(a.size()), 0.0, 0.01);
    EXPECT_NEAR(rms(a), 0.5f / std::sqrt(3.0f), 0.01f) << "uniform noise";
}

TEST(SynthLevels, NormaliseSetsThePeakAndLeavesSilenceAlone) {
    Buffer b = tone({.startHz = 300.0f, .seconds = 0.1f, .amplitude = 0.2f});
    normalise(b, dbToGain(-3.0f));
    EXPECT_NEAR(peak(b), 0.7079f, 1e-4f);
    // Silence has no peak to scale by; dividing by its zero peak would fill the buffer with NaN.
    Buffer silent(100, 0.0f);
    normalise(silent, 1.0f);
    EXPECT_EQ(peak(silent), 0.0f);
    EXPECT_NEAR(dbToGain(-6.0206f), 0.5f, 1e-4f);
    // Notes are numbered as in MIDI: 69 is the A at 440 Hz, and 12 semitones more double the
    // frequency.
    EXPECT_NEAR(noteHz(69.0f), 440.0f, 1e-3f);
    EXPECT_NEAR(noteHz(81.0f), 880.0f, 1e-2f);
}

TEST(SynthFilter, LowAndHighPassSplitTheSpectrum) {
    struct Case {
        float hz;
        bool low;
        float minKept, maxKept; // rms after / before
    };
    const Case cases[] = {{50.0f, true, 0.9f, 1.01f},
                          {10000.0f, true, 0.0f, 0.1f},
                          {10000.0f, false, 0.9f, 1.01f},
                          {50.0f, false, 0.0f, 0.15f}};
    for (const Case& c : cases) {
        Buffer b = tone({.startHz = c.hz, .seconds = 1.0f});
        // Only the second half is measured, before and after alike, so the filter's start-up does
        // not count. For comparison, an ideal first-order filter at 500 Hz keeps about 0.995 of a
        // tone a decade below the cutoff as a low pass and about 0.1 of it as a high pass.
        const float before = rms(seconds(b, 0.5f, 1.0f));
        if (c.low)
            lowPass(b, 500.0f);
        else
            highPass(b, 500.0f);
        const float kept = rms(seconds(b, 0.5f, 1.0f)) / before;
        EXPECT_GE(kept, c.minKept) << c.hz << (c.low ? " low" : " high");
        EXPECT_LE(kept, c.maxKept) << c.hz << (c.low ? " low" : " high");
    }
}

TEST(SynthFilter, PeriodicFilteringStartsInTheLoopsSteadyState) {
    // 100 whole periods of 441 Hz: filtered as a loop, the start must equal a long run's steady state.
    const Buffer once = tone({.startHz = 441.0f, .seconds = 100.0f / 441.0f});
    Buffer loop = once;
    lowPass(loop, 300.0f, 1, true);
    // The plain filter starts from rest, so its first copy contains the start-up and its second
    // copy runs with a settled state. That second copy is what the periodic result must equal from
    // its first sample.
    Buffer twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    lowPass(twice, 300.0f);
    for (std::size_t i = 0; i < once.size(); i += 37)
        ASSERT_NEAR(loop[i], twice[once.size() + i], 1e-4f) << i;
}

TEST(SynthMix, PannedMixWrapsAndKeepsEqualPower) {
    Buffer stereo(2 * 100, 0.0f);
    const Buffer ones(30, 1.0f);
    // 30 frames from frame 90 of 100 fill 90 to 99 and wrap to 0 to 19, so frame 5 is written and
    // frame 25 stays silent. Centred, each side gets sqrt(0.5), and the squares of both add up to
    // 1.
    mixPanned(stereo, ones, 90, 1.0f, 0.0f, true);
    EXPECT_NEAR(stereo[2 * 95], std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(stereo[2 * 95 + 1], std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(stereo[2 * 5], std::sqrt(0.5f), 1e-5f) << "frames past the end continue at the start";
    EXPECT_EQ(stereo[2 * 25], 0.0f);
    EXPECT_EQ(stereo.size(), 200u);

    Buffer grows;
    // Without wrapping the target grows to hold the sound: offset 10 plus 30 frames makes 40
    // stereo frames, even from an empty buffer.
    mixPanned(grows, ones, 10, 0.5f, -1.0f, false);
    ASSERT_EQ(grows.size(), 2u * 40u);
    EXPECT_NEAR(grows[2 * 10], 0.5f, 1e-6f) << "hard left";
    EXPECT_NEAR(grows[2 * 10 + 1], 0.0f, 1e-6f);

    Buffer mono{1.0f, 1.0f};
    // Mixing adds to what is there: sample 0 lies before the offset and keeps 1, sample 1 becomes
    // 1 + 0.5, and the samples beyond the old end hold only the new 0.5.
    mixInto(mono, ones, 1, 0.5f);
    ASSERT_EQ(mono.size(), 31u);
    EXPECT_FLOAT_EQ(mono[0], 1.0f);
    EXPECT_FLOAT_EQ(mono[1], 1.5f);
    EXPECT_FLOAT_EQ(mono[30], 0.5f);
}

TEST(SynthResample, SpeedChangesLengthAndPitchTogether) {
    const Buffer b = tone({.startHz = 500.0f, .seconds = 1.0f});
    for (const double speed : {0.25, 0.5, 0.8, 1.0, 1.25, 2.0, 3.0}) {
        // Speed 0.8, for example, makes the buffer 1.25 times as long and lowers 500 Hz to 400 Hz.
        const Buffer r = resample(b, 1, speed, false);
        EXPECT_EQ(r.size(), static_cast<std::size_t>(std::llround(static_cast<double>(b.size()) / speed)))
            << speed;
        EXPECT_NEAR(audiotest::zeroCrossingHz(r, kRate), 500.0 * speed, 500.0 * speed * 0.003) << speed;
    }
    // The second argument is the channel count. Length is scaled in whole frames, so 1000 stereo
    // frames become 500 and left and right stay paired.
    const Buffer stereo = resample(Buffer(2 * 1000, 0.25f), 2, 2.0, false);
    EXPECT_EQ(stereo.size(), 2u * 500u);
    EXPECT_TRUE(resample(Buffer{}, 1, 2.0, false).empty());
}

TEST(SynthResample, PeriodicResamplingKeepsTheSeamSmooth) {
    // 50 periods of a sine in a loop, slowed down: the jump from last to first sample must look like
    // any other step of the sine, not a click.
    const Buffer loop = tone({.startHz = 441.0f, .seconds = 50.0f / 441.0f});
    const Buffer slow = resample(loop, 1, 0.7, true);
    ASSERT_FALSE(slow.empty());
    float largestStep = 0.0f;
    // This loop sees only steps inside the buffer. The step across the seam is left out, so it can
    // be judged against the others.
    for (std::size_t i = 1; i < slow.size(); ++i)
        largestStep = std::max(largestStep, std::abs(slow[i] - slow[i - 1]));
    EXPECT_LE(std::abs(slow.front() - slow.back()), 1.5f * largestStep);
}

TEST(SynthWav, EncodedWavReadsBackAsTheSameClip) {
    for (const int channels : {1, 2}) {
        Buffer b = tone({.startHz = 300.0f, .seconds = 0.05f, .amplitude = 0.8f});
        if (channels == 2) {
            Buffer stereo;
            // Panning off centre makes the two channels differ, so swapped channels would be
            // noticed on reading back.
            mixPanned(stereo, b, 0, 1.0f, 0.5f, false);
            b = stereo;
        }
        const auto bytes = encodeWav(b, channels, 22050);
        // A 44 byte header is followed by 16-bit samples. `b.size()` already counts both channels
        // of a stereo buffer.
        EXPECT_EQ(bytes.size(), 44u + 2u * b.size());
        const auto clip = AudioClip::loadWavMemory(bytes, "roundtrip");
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->channels(), channels);
        EXPECT_EQ(clip->sampleRate(), 22050);
        const std::vector<float> read = clip->samples();
        ASSERT_EQ(read.size(), b.size());
        // 1/16000 is about two steps of a 16-bit sample, room for rounding on the way out and
        // back.
        for (std::size_t i = 0; i < b.size(); ++i)
            ASSERT_NEAR(read[i], b[i], 1.0f / 16000.0f) << i;
    }
}

TEST(SynthWav, WritingToAMissingFolderFailsWithAWarning) {
    // The capture must exist before the call, or the warning would be missed.
    LogCapture log;
    EXPECT_FALSE(writeWav("/nonexistent-folder/x.wav", Buffer(10, 0.0f), 1));
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
}

} // namespace
} // namespace engine::synth
