// Audio clips: mixer copies per speed and format, their bounded cache, and WAV files.
#include "engine/audio/AudioClip.h"
#include "engine/audio/Synth.h"
#include "engine/runtime/Log.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace engine {
namespace {

// Checks how an AudioClip turns its 16-bit samples into chunks the mixer can play at a given
// speed, format and loop setting, and how it loads WAV data. chunk() either points at the clip's
// own samples, when they already fit the device, or makes a converted copy and keeps it in a
// bounded cache. Many checks therefore compare pointers: equal ones prove reuse, different ones a
// separate copy. Lengths are compared in frames, one sample for each channel.
const AudioFormat kStereo44{44100, 2};

// A sample takes 2 bytes, and spread says how many output channels each stored sample feeds. For
// 4410 mono samples on a stereo device, 8820 bytes times 2, divided by 4, gives 4410 frames.
std::size_t chunkFrames(const AudioChunk* chunk, const AudioFormat& format) {
    return chunk->size * chunk->spread / (2u * static_cast<std::size_t>(format.channels));
}

const std::int16_t* pcm(const AudioChunk* chunk) {
    return reinterpret_cast<const std::int16_t*>(chunk->bytes);
}

TEST(AudioClip, DescribesItsSamples) {
    AudioClip mono("beep", synth::Buffer(22050, 0.1f));
    EXPECT_EQ(mono.name(), "beep");
    EXPECT_EQ(mono.frames(), 22050u);
    EXPECT_FLOAT_EQ(mono.length(), 0.5f);
    // 88201 samples make 44100 whole stereo frames with one sample left over.
    AudioClip stereo("wide", synth::Buffer(2 * 44100 + 1, 0.1f), 2);
    EXPECT_EQ(stereo.frames(), 44100u) << "a dangling half frame is dropped";
    EXPECT_FLOAT_EQ(stereo.length(), 1.0f);
}

TEST(AudioClip, PitchChangesTheCopysLengthByItsInverse) {
    AudioClip clip("tone", synth::tone({.startHz = 440.0f, .seconds = 0.5f}));
    for (const float pitch : {0.25f, 0.5f, 0.9f, 1.0f, 1.5f, 2.0f, 4.0f}) {
        const AudioChunk* chunk = clip.chunk(pitch, kStereo44, false);
        ASSERT_NE(chunk, nullptr);
        // The clip has 22050 frames, so speed 0.25 needs about 88200 and speed 4 about 5512;
        // rounding may cost one frame.
        const double expected = static_cast<double>(clip.frames()) / pitch;
        EXPECT_NEAR(static_cast<double>(chunkFrames(chunk, kStereo44)), expected, 1.0) << pitch;
    }
    // Out-of-range speeds are clamped rather than producing huge or empty copies.
    EXPECT_EQ(chunkFrames(clip.chunk(100.0f, kStereo44, false), kStereo44),
              chunkFrames(clip.chunk(AudioClip::kMaxPitch, kStereo44, false), kStereo44));
    EXPECT_EQ(clip.chunk(0.0f, kStereo44, false), clip.chunk(AudioClip::kMinPitch, kStereo44, false));
    // NaN fails every ordered comparison, so clamping alone cannot be relied on to catch it; it
    // has to end up as normal speed.
    EXPECT_EQ(clip.chunk(NAN, kStereo44, false), clip.chunk(1.0f, kStereo44, false));
}

TEST(AudioClip, ConvertsToTheDeviceRateAndChannels) {
    AudioClip mono("mono", synth::Buffer(4410, 0.5f));
    const AudioFormat half{22050, 2};
    // Half the rate needs half the frames for the same duration: 4410 become 2205.
    EXPECT_EQ(chunkFrames(mono.chunk(1.0f, half, false), half), 2205u);
    const AudioChunk* dup = mono.chunk(1.0f, kStereo44, false);
    EXPECT_EQ(dup->spread, 2) << "mono plays on both sides";
    EXPECT_EQ(chunkFrames(dup, kStereo44), 4410u);
    // 0.5 * 32767 is 16383.5, hence 16384 with a tolerance of one step.
    EXPECT_NEAR(pcm(dup)[100], 16384, 1);
    EXPECT_EQ(mono.chunk(1.0f, half, false)->spread, 1) << "another rate: a stereo copy";

    synth::Buffer lr;
    for (int i = 0; i < 100; ++i)
        lr.insert(lr.end(), {0.5f, -0.25f});
    AudioClip stereo("lr", lr, 2);
    const AudioChunk* kept = stereo.chunk(1.0f, kStereo44, false);
    // Samples are interleaved, so index 20 is the left side of frame 10 and index 21 its right
    // side.
    EXPECT_NEAR(pcm(kept)[20], 16384, 1);
    EXPECT_NEAR(pcm(kept)[21], -8192, 1);
    const AudioFormat monoOut{44100, 1};
    const AudioChunk* folded = stereo.chunk(1.0f, monoOut, false);
    EXPECT_EQ(chunkFrames(folded, monoOut), 100u);
    // The average of 0.5 and -0.25 is 0.125, and times 32767 that is about 4096.
    EXPECT_NEAR(pcm(folded)[10], 4096, 1) << "a mono device hears the average";
}

TEST(AudioClip, UnitSpeedAtTheClipsRateIsAnExactCopy) {
    const synth::Buffer samples = synth::tone({.startHz = 1000.0f, .seconds = 0.01f, .amplitude = 0.9f});
    AudioClip clip("exact", samples);
    const AudioChunk* chunk = clip.chunk(1.0f, kStereo44, true);
    // With spread 1 each mono sample is stored twice, so the stride is 2. With spread 2 it is
    // stored once and the stride is 1.
    const std::size_t stride = 2u / chunk->spread; // a stereo copy, or the mono samples themselves
    for (std::size_t i = 0; i < samples.size(); ++i)
        ASSERT_EQ(pcm(chunk)[stride * i], static_cast<std::int16_t>(std::lround(samples[i] * 32767.0f))) << i;
}

TEST(AudioClip, KeepsSixteenBitSamplesAndPlaysThemInPlaceWhenTheyFit) {
    synth::Buffer lr;
    for (int i = 0; i < 1000; ++i)
        lr.insert(lr.end(), {0.5f, -0.25f});
    AudioClip stereo("music", lr, 2);
    ASSERT_EQ(stereo.pcm().size(), lr.size());
    EXPECT_EQ(stereo.pcm()[0], 16384);
    EXPECT_NEAR(stereo.samples()[1], -0.25f, 1.0f / 32767.0f) << "floats read back within a step";
    const AudioChunk* same = stereo.chunk(1.0f, kStereo44, true);
    EXPECT_EQ(pcm(same), stereo.pcm().data()) << "the device's own layout: no copy";
    EXPECT_EQ(chunkFrames(same, kStereo44), 1000u);
    EXPECT_NE(pcm(stereo.chunk(1.5f, kStereo44, true)), stereo.pcm().data()) << "another speed is a copy";
    AudioClip mono("tick", synth::Buffer(100, 0.5f));
    EXPECT_EQ(pcm(mono.chunk(1.0f, kStereo44, false)), mono.pcm().data())
        << "mono on a stereo device: the mixer spreads the clip's own samples";
    EXPECT_NE(pcm(mono.chunk(1.5f, kStereo44, false)), mono.pcm().data()) << "another speed is a copy";
}

TEST(AudioClip, CachesOneCopyPerSpeedAndKeepsTheCacheBounded) {
    AudioClip clip("tone", synth::tone({.seconds = 0.05f}));
    const AudioChunk* normal = clip.chunk(1.0f, kStereo44, false);
    EXPECT_EQ(clip.chunk(1.0f, kStereo44, false), normal);
    // 1.0002 rounds to 1.000 at this step, so it shares the copy for normal speed.
    EXPECT_EQ(clip.chunk(1.0002f, kStereo44, false), normal) << "speeds are rounded to 0.1 %";
    EXPECT_EQ(clip.cachedChunks(), 1u);
    // The loop flag is part of what identifies a copy, so the same speed takes a second entry.
    EXPECT_NE(clip.chunk(1.0f, kStereo44, true), normal) << "a loop is converted as a loop";
    EXPECT_EQ(clip.cachedChunks(), 2u);

    const AudioChunk* latest = nullptr;
    for (int i = 0; i < 40; ++i)
        latest = clip.chunk(0.5f + 0.05f * static_cast<float>(i), kStereo44, false);
    EXPECT_EQ(clip.cachedChunks(), AudioClip::kMaxCachedSpeeds);
    // The same expression as the loop's last pass, i = 39, so it rounds to the same speed, about
    // 2.45.
    EXPECT_EQ(clip.chunk(0.5f + 0.05f * 39.0f, kStereo44, false), latest) << "the latest speed survives";
    clip.clearCache();
    EXPECT_EQ(clip.cachedChunks(), 0u);
}

TEST(AudioClip, ANewSpeedInAFullCacheIsMadeOverTheOldestCopyInItsRoom) {
    AudioClip clip("click", synth::tone({.seconds = 0.05f}));
    // Speeds from slow (long copies) to fast fill the cache; the slowest is the oldest.
    std::vector<const std::int16_t*> rooms;
    for (std::size_t i = 0; i < AudioClip::kMaxCachedSpeeds; ++i)
        rooms.push_back(pcm(clip.chunk(0.8f + 0.01f * static_cast<float>(i), kStereo44, false)));
    // A faster speed than the oldest fits the room the oldest copy had: no new memory.
    const AudioChunk* fast = clip.chunk(1.3f, kStereo44, false);
    // The 2205 frames take about 2756 at speed 0.8 but only 1696 at 1.3, so the new copy fits. It
    // follows that samples from an earlier chunk() call can be overwritten by a later one.
    EXPECT_EQ(pcm(fast), rooms.front());
    EXPECT_EQ(clip.cachedChunks(), AudioClip::kMaxCachedSpeeds);
    // And it sounds exactly as a copy made in a cache of its own.
    AudioClip fresh("click", synth::tone({.seconds = 0.05f}));
    const AudioChunk* expected = fresh.chunk(1.3f, kStereo44, false);
    ASSERT_EQ(fast->size, expected->size);
    // Equal bytes show that nothing of the longer, older copy remains within the new one's size.
    EXPECT_EQ(0, std::memcmp(fast->bytes, expected->bytes, fast->size));
}

TEST(AudioClip, EmptyClipHasNoCopy) {
    AudioClip empty("nothing", {});
    EXPECT_EQ(empty.length(), 0.0f);
    EXPECT_EQ(empty.chunk(1.0f, kStereo44, false), nullptr);
}

TEST(AudioClip, LoadsWavFilesAndRejectsBadOnes) {
    const std::string path = ::testing::TempDir() + "brickloft_clip_test.wav";
    const synth::Buffer samples = synth::tone({.startHz = 880.0f, .seconds = 0.1f, .amplitude = 0.5f});
    ASSERT_TRUE(synth::writeWav(path, samples, 1));
    const auto clip = AudioClip::loadWav(path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->name(), path);
    EXPECT_EQ(clip->frames(), samples.size());
    EXPECT_NEAR(clip->length(), 0.1f, 1e-4f);
    // Removing the file also sets up the next check, which loads the same path and must find
    // nothing.
    std::remove(path.c_str());

    LogCapture log;
    EXPECT_EQ(AudioClip::loadWav(path), nullptr) << "missing file";
    // The RIFF and WAVE marks are right, but the two bytes after them are too few for a chunk
    // header.
    const std::uint8_t garbage[] = {'R', 'I', 'F', 'F', 1, 2, 3, 4, 'W', 'A', 'V', 'E', 9, 9};
    EXPECT_EQ(AudioClip::loadWavMemory(garbage, "garbage"), nullptr);
    std::vector<std::uint8_t> truncated = synth::encodeWav(samples, 1);
    // Thirty bytes end inside the format chunk, before any samples.
    truncated.resize(30);
    EXPECT_EQ(AudioClip::loadWavMemory(truncated, "truncated"), nullptr);
    EXPECT_EQ(AudioClip::loadWavMemory({}, "empty"), nullptr);
    // One warning for each refusal: missing, garbage, truncated and empty.
    EXPECT_EQ(log.count(LogLevel::Warning), 4u);
}

TEST(AudioClip, ASizeClaimedBeyondTheFileIsCutToWhatIsThere) {
    std::vector<std::uint8_t> wav = synth::encodeWav(synth::Buffer(100, 0.25f), 1);
    // Four bytes of 0xFF claim 4294967295 bytes, while the file holds 200 bytes of samples. The
    // loader must go by the real length and still return all 100 frames.
    for (const std::size_t sizeField : {4u, 40u}) // the RIFF and the data chunk sizes
        for (std::size_t i = 0; i < 4; ++i)
            wav[sizeField + i] = 0xFF;
    const auto clip = AudioClip::loadWavMemory(wav, "claims 4 GB");
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->frames(), 100u);
}

TEST(AudioClip, RejectsImplausibleSampleRates) {
    LogCapture log;
    for (const int rate : {1, 100, 1'000'000})
        EXPECT_EQ(AudioClip::loadWavMemory(synth::encodeWav(synth::Buffer(100, 0.1f), 1, rate), "odd rate"),
                  nullptr)
            << rate;
    EXPECT_TRUE(AudioClip::loadWavMemory(synth::encodeWav(synth::Buffer(100, 0.1f), 1, 8000), "phone rate"));
    // Only the three refused rates warn; 8000 loads without adding a line.
    EXPECT_EQ(log.count(LogLevel::Warning), 3u);
}

} // namespace
} // namespace engine
