// The channel mix: sounds summed in channel order at their volumes, loops, pauses and channel choice.
#include "engine/audio/ChannelMixer.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace engine {
namespace {

/// Mono 16-bit samples and the chunk that plays them.
struct Sound {
    std::vector<std::int16_t> samples;
    AudioChunk chunk;
    explicit Sound(std::vector<std::int16_t> s) : samples(std::move(s)) {
        // The chunk points into this object's own vector and gives its length in bytes, so four
        // samples make 8. The Sound must live as long as a mixer plays it, and a copy's chunk
        // would still point into the original.
        chunk = {reinterpret_cast<const std::uint8_t*>(samples.data()),
                 static_cast<std::uint32_t>(samples.size() * sizeof(std::int16_t))};
    }
};

// The count is in samples, not in stereo frames: a caller that mixes stereo passes twice the
// number of frames.
std::vector<std::int16_t> mixFrames(ChannelMixer& mixer, std::size_t count) {
    std::vector<std::int16_t> out(count, 1234); // whatever was there is replaced
    mixer.mix(reinterpret_cast<std::uint8_t*>(out.data()), static_cast<int>(count * sizeof(std::int16_t)));
    return out;
}

TEST(ChannelMixer, SumsTheChannelsAtTheirVolumesAndSaturatesEachAddition) {
    Sound loud({30000, -30000, 1000, 0});
    Sound more({10000, -10000, 1000, 100});
    ChannelMixer mixer(3);
    ASSERT_TRUE(mixer.play(0, &loud.chunk, false));
    ASSERT_TRUE(mixer.play(2, &more.chunk, false));
    // 30000 + 10000 would be 40000 and is held at 32767, and the negative pair is held at -32768.
    // The next two add up normally to 2000 and 100, and the last two samples lie past the end of
    // both sounds.
    EXPECT_EQ(mixFrames(mixer, 6), (std::vector<std::int16_t>{32767, -32768, 2000, 100, 0, 0}))
        << "a sound ends where it ends; the rest of the buffer is silence";
    EXPECT_EQ(mixer.playingCount(), 0);

    // Volumes multiply (channel x master, each of kMaxVolume); a quiet channel adds nothing.
    mixer.setVolume(0, ChannelMixer::kMaxVolume / 2);
    // Half of the channel volume times half of the master volume leaves a quarter: 30000 becomes
    // 7500 and 1000 becomes 250. Channel 2 at zero adds nothing, so the last sample is 0 where it
    // was 100 before.
    mixer.setMasterVolume(ChannelMixer::kMaxVolume / 2);
    mixer.setVolume(2, 0);
    // Both sounds ran out in the first mix and have to be started again; the volumes set before
    // the call stay in force.
    mixer.play(0, &loud.chunk, false);
    mixer.play(2, &more.chunk, false);
    EXPECT_EQ(mixFrames(mixer, 4), (std::vector<std::int16_t>{7500, -7500, 250, 0}));
}

TEST(ChannelMixer, AMonoChunkSpreadOnStereoMixesAsItsStereoCopyWould) {
    // Longer than the mixer's spreading buffer, with loud samples that saturate against the other sound.
    std::vector<std::int16_t> mono, stereo;
    for (int i = 0; i < 1500; ++i) {
        // Scatters the samples between -32767 and 32767: i = 0 gives -32767 and i = 1 gives
        // -24848. The largest product, 1499 x 7919, still fits an int.
        const auto s = static_cast<std::int16_t>((i * 7919) % 65535 - 32767);
        mono.push_back(s);
        stereo.insert(stereo.end(), {s, s});
    }
    Sound spread(mono), copy(stereo);
    // Each mono sample goes out twice, so the 1500 samples fill 3000 output samples, as many as
    // the stereo copy has.
    spread.chunk.spread = 2;
    // One sample longer than the 3000 of the other sound, so that one ends or wraps while this is
    // still playing.
    Sound under(std::vector<std::int16_t>(3001, 12000));
    for (const bool loop : {false, true}) {
        ChannelMixer a(2), b(2);
        a.setVolume(1, 100);
        b.setVolume(1, 100);
        a.play(0, &under.chunk, false);
        b.play(0, &under.chunk, false);
        a.play(1, &spread.chunk, loop);
        b.play(1, &copy.chunk, loop);
        // The three buffers come to 3084 samples, so the end of the 3000-sample sound, or its wrap
        // when looping, falls inside the third one, after 946 of its 1030 samples.
        for (const std::size_t buffer : {std::size_t{6}, std::size_t{2048}, std::size_t{1030}}) // frames x 2
            ASSERT_EQ(mixFrames(a, buffer), mixFrames(b, buffer)) << buffer << (loop ? " looping" : "");
        // After 3084 samples the unlooped sound has ended and the looped one goes on; both mixers
        // must agree on that as well.
        EXPECT_EQ(a.playing(1), b.playing(1));
    }
}

TEST(ChannelMixer, ALoopWrapsInsideABufferAndPlaysUntilHalted) {
    Sound tick({1, 2, 3});
    ChannelMixer mixer(1);
    mixer.play(0, &tick.chunk, true);
    // Eight samples from a chunk of three: two whole rounds and the first two of a third, which is
    // why the next mix begins with 3.
    EXPECT_EQ(mixFrames(mixer, 8), (std::vector<std::int16_t>{1, 2, 3, 1, 2, 3, 1, 2}));
    EXPECT_EQ(mixFrames(mixer, 4), (std::vector<std::int16_t>{3, 1, 2, 3})) << "on from where it was";
    EXPECT_TRUE(mixer.playing(0));
    mixer.halt(0);
    EXPECT_FALSE(mixer.playing(0));
    EXPECT_EQ(mixFrames(mixer, 2), (std::vector<std::int16_t>{0, 0}));
    EXPECT_EQ(mixer.chunk(0), &tick.chunk) << "the last chunk is remembered after it stops";
}

TEST(ChannelMixer, APausedChannelHoldsItsPlaceAndStillCountsAsPlaying) {
    Sound ramp({1, 2, 3, 4});
    ChannelMixer mixer(2);
    mixer.play(0, &ramp.chunk, false);
    EXPECT_EQ(mixFrames(mixer, 2), (std::vector<std::int16_t>{1, 2}));
    mixer.pause(0);
    // A paused channel gives silence and does not advance, so after the resume the sound goes on
    // at 3 and not at 1.
    EXPECT_EQ(mixFrames(mixer, 2), (std::vector<std::int16_t>{0, 0}));
    EXPECT_TRUE(mixer.playing(0));
    mixer.resume(0);
    EXPECT_EQ(mixFrames(mixer, 2), (std::vector<std::int16_t>{3, 4}));

    // If pausing an idle channel left a mark behind, the sound started next would be silent.
    mixer.pause(1); // nothing plays there: nothing to hold
    mixer.play(1, &ramp.chunk, false);
    EXPECT_EQ(mixFrames(mixer, 1), (std::vector<std::int16_t>{1})) << "a new sound starts unpaused";
    // Channel 0 has played its four samples by now. Channel 1 is paused after its first, and
    // playing it again both clears the pause and starts from the beginning.
    mixer.pauseAll();
    mixer.play(1, &ramp.chunk, false);
    EXPECT_EQ(mixFrames(mixer, 1), (std::vector<std::int16_t>{1}));
}

TEST(ChannelMixer, ChoosesIdleChannelsFirstAndOtherwiseTheOldestSound) {
    // Nothing is mixed in this test, so no sound can end and the channels stay as play() left
    // them.
    Sound long_(std::vector<std::int16_t>(100, 1));
    ChannelMixer mixer(4);
    // The search begins at its first argument, so idle channel 0 is passed over here; -1 means
    // that the range has no match.
    EXPECT_EQ(mixer.firstIdle(1, 4), 1);
    EXPECT_EQ(mixer.oldest(1, 4), -1) << "nothing plays";
    mixer.play(2, &long_.chunk, false);
    mixer.play(1, &long_.chunk, false);
    mixer.play(3, &long_.chunk, false);
    EXPECT_EQ(mixer.firstIdle(1, 4), -1);
    EXPECT_EQ(mixer.firstIdle(0, 4), 0);
    // Age follows the order of the play() calls, not the channel numbers: channel 2 was started
    // before 1 and 3.
    EXPECT_EQ(mixer.oldest(1, 4), 2);
    mixer.play(2, &long_.chunk, false); // restarted: now the youngest
    EXPECT_EQ(mixer.oldest(1, 4), 1);
}

TEST(ChannelMixer, NothingToPlayOrNoSuchChannelChangesNothing) {
    Sound one({5});
    // The pointer is valid and the length is zero, so it must be the length that gets this chunk
    // refused.
    const AudioChunk empty{one.chunk.bytes, 0};
    ChannelMixer mixer(1);
    EXPECT_FALSE(mixer.play(0, nullptr, false));
    EXPECT_FALSE(mixer.play(0, &empty, true)) << "an empty loop would never fill a buffer";
    // With a single channel, 1 is the first index out of range.
    EXPECT_FALSE(mixer.play(1, &one.chunk, false));
    EXPECT_FALSE(mixer.play(-1, &one.chunk, false));
    mixer.halt(7);
    mixer.setVolume(-1, 3);
    EXPECT_FALSE(mixer.playing(1));
    EXPECT_EQ(mixer.chunk(1), nullptr);
    EXPECT_EQ(mixer.playingCount(), 0);
    // Silence shows that none of the refused calls left a sound behind on the one real channel.
    EXPECT_EQ(mixFrames(mixer, 1), (std::vector<std::int16_t>{0}));
}

} // namespace
} // namespace engine
