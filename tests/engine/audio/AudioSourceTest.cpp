// Audio sources on the dummy driver: play, stop, pause, loop, mute, volume, pitch and one-shots.
#include "engine/audio/AudioSource.h"
#include "engine/audio/MixProbe.h"
#include "engine/audio/Synth.h"
#include "engine/runtime/Log.h"

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>

namespace engine {
namespace {

using namespace std::chrono_literals;

void sleepFor(std::chrono::milliseconds ms) {
    std::this_thread::sleep_for(ms);
}

// Polls once a millisecond, because sounds end on the mixer's schedule and not the test's. The
// condition is tested before the deadline, so one that already holds succeeds even with no time
// left. The steady clock keeps changes of the system time from stretching or cutting the wait.
bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds timeout = 3000ms) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    while (!condition()) {
        if (std::chrono::steady_clock::now() > deadline) return false;
        sleepFor(1ms);
    }
    return true;
}

/// A constant tone whose mixer output peaks at amplitude × 32767. Two periods fit one mixer buffer
/// exactly, and sounds start on buffer boundaries, so tones started at different moments add in phase.
std::shared_ptr<AudioClip> toneClip(float seconds, float amplitude = 0.5f) {
    // 44100 / 256 is about 172.3 Hz, a period of exactly 256 frames, so two periods take 512.
    return AudioClip::create(
        "tone", synth::tone({.startHz = 44100.0f / 256.0f, .seconds = seconds, .amplitude = amplitude}));
}

// Peak of the default tone in 16-bit samples: 0.5 × 32767, rounded up.
constexpr int kHalfScale = 16384;

// Gives each test a fresh open device and a probe on the mixed output. Tests check both sides:
// what a source reports about itself, and what the mixer really puts out.
class AudioSourceTest : public ::testing::Test {
protected:
    // A failed ASSERT here skips the test's body, so no test runs against a closed device.
    void SetUp() override { ASSERT_TRUE(device.isOpen()) << "the tests run with SDL_AUDIODRIVER=dummy"; }

    AudioDevice device;
    audiotest::MixProbe probe; // after the device: removed before it closes
};

TEST_F(AudioSourceTest, PlayStopAndRestart) {
    AudioSource source;
    source.setClip(toneClip(2.0f));
    EXPECT_FALSE(source.isPlaying());
    source.play();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_EQ(device.busyChannels(), 1);
    EXPECT_NEAR(probe.peakOver(), kHalfScale, 200);
    sleepFor(100ms);
    // Slightly less than the 100 ms slept, which leaves room for a position that advances in
    // buffer steps.
    EXPECT_GE(source.time(), 0.09f);
    source.play();
    // The position was at least 0.09 s a moment ago, so a value below 0.05 s can only come from a
    // restart.
    EXPECT_LT(source.time(), 0.05f) << "play() starts over";
    EXPECT_EQ(device.busyChannels(), 1) << "a restart reuses the source's channel";
    source.stop();
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(source.time(), 0.0f);
    EXPECT_EQ(probe.peakOver(), 0);
}

TEST_F(AudioSourceTest, AClipThatDoesNotLoopEndsByItself) {
    AudioSource source;
    source.setClip(toneClip(0.05f));
    source.play();
    EXPECT_TRUE(source.isPlaying());
    // Nothing calls stop(); the mixer has to end the sound, and its channel must be free
    // afterwards.
    EXPECT_TRUE(waitUntil([&] { return !source.isPlaying(); }));
    EXPECT_EQ(device.busyChannels(), 0);
}

TEST_F(AudioSourceTest, ALoopKeepsPlayingPastItsLength) {
    AudioSource source;
    source.setClip(toneClip(0.05f));
    source.setLoop(true);
    source.play();
    // Five times the clip's length, so a sound that did not loop would have ended well before the
    // checks.
    sleepFor(250ms);
    EXPECT_TRUE(source.isPlaying());
    EXPECT_NEAR(probe.peakOver(), kHalfScale, 200);
    EXPECT_LT(source.time(), 0.05f) << "the position wraps";
}

TEST_F(AudioSourceTest, PauseHoldsThePositionAndUnPauseGoesOn) {
    AudioSource source;
    source.setClip(toneClip(5.0f));
    source.play();
    sleepFor(80ms);
    source.pause();
    EXPECT_FALSE(source.isPlaying()) << "a paused source does not count as playing";
    EXPECT_TRUE(source.isPaused());
    const float heldAt = source.time();
    EXPECT_EQ(probe.peakOver(), 0);
    // The probe has listened in between, so an equal position shows that the time really stood
    // still.
    EXPECT_EQ(source.time(), heldAt);
    source.unPause();
    EXPECT_TRUE(source.isPlaying());
    EXPECT_FALSE(source.isPaused());
    EXPECT_NEAR(probe.peakOver(), kHalfScale, 200);
    EXPECT_GE(source.time(), heldAt);
    // The upper bound catches a position computed from the start time without taking out the
    // pause.
    EXPECT_LT(source.time(), heldAt + 0.5f) << "no jump over the paused time";

    // stop() ends the pause as well, so there is nothing left for unPause() to resume.
    source.stop();
    source.unPause();
    EXPECT_FALSE(source.isPlaying()) << "unPause does not start a stopped source";
}

TEST_F(AudioSourceTest, MuteAndZeroVolumeKeepTheClipRunningSilently) {
    AudioSource music;
    music.setClip(toneClip(1.0f));
    music.setLoop(true);
    music.play();
    EXPECT_NEAR(probe.peakOver(), kHalfScale, 200);

    music.setMute(true);
    const float mutedAt = music.time();
    EXPECT_EQ(probe.peakOver(), 0);
    EXPECT_TRUE(music.isPlaying());
    // Muting must silence the channel without pausing it; the position has moved on while the
    // probe heard nothing.
    EXPECT_GT(music.time(), mutedAt) << "the track runs on while muted";
    music.setMute(false);
    EXPECT_NEAR(probe.peakOver(), kHalfScale, 200);

    music.setVolume(0.0f);
    EXPECT_EQ(probe.peakOver(), 0);
    EXPECT_TRUE(music.isPlaying());
    music.setVolume(0.5f);
    // The tone's amplitude of 0.5 at volume 0.5 gives a quarter of full scale, about 8192.
    EXPECT_NEAR(probe.peakOver(), kHalfScale / 2, 150);
    music.setVolume(7.0f);
    EXPECT_EQ(music.volume(), 1.0f) << "volume is kept in 0..1";
}

TEST_F(AudioSourceTest, OneShotsOverlapTheClipAndFollowTheSource) {
    AudioSource source;
    // Quarter amplitude keeps the three sounds together below full scale; with clipping the sum
    // could not be measured.
    source.setClip(toneClip(3.0f, 0.25f));
    source.setLoop(true);
    source.play();
    const auto blip = toneClip(3.0f, 0.25f);
    source.playOneShot(blip);
    source.playOneShot(blip, 0.5f);
    EXPECT_TRUE(source.isPlaying()) << "a one-shot leaves the clip playing";
    EXPECT_EQ(device.busyChannels(), 3);
    // Same phase, so the three add up: 0.25 + 0.25 + 0.125.
    EXPECT_NEAR(probe.peakOver(), 20480, 400);

    source.setVolume(0.5f);
    // Half of the 20480 measured before, so the volume reaches sounds that were already started.
    EXPECT_NEAR(probe.peakOver(), 10240, 300) << "volume also scales the one-shots playing";
    source.pause();
    EXPECT_EQ(probe.peakOver(), 0) << "pause holds the one-shots too";
    source.unPause();
    EXPECT_GT(probe.peakOver(), 0);
    source.stop();
    EXPECT_EQ(device.busyChannels(), 0) << "stop ends the one-shots too";
}

TEST_F(AudioSourceTest, MutedSourceStartsSilentOneShots) {
    AudioSource source;
    source.setMute(true);
    const auto blip = toneClip(1.0f);
    source.playOneShot(blip);
    // The silent one-shot still takes a channel, so it is started and muted, not skipped.
    EXPECT_EQ(device.busyChannels(), 1);
    EXPECT_EQ(probe.peakOver(), 0);
}

TEST_F(AudioSourceTest, PitchSpeedsUpFromTheNextPlay) {
    const auto clip = toneClip(0.4f);
    AudioSource source;
    source.setClip(clip);
    source.setPitch(4.0f);
    const auto start = std::chrono::steady_clock::now();
    source.play();
    ASSERT_TRUE(waitUntil([&] { return !source.isPlaying(); }));
    // At four times the speed the clip lasts about 0.1 s. The limit lies below the 0.4 s of normal
    // speed, so ignoring the pitch would fail, yet it leaves slack for a busy machine.
    EXPECT_LT(std::chrono::steady_clock::now() - start, 350ms) << "0.4 s at four times the speed";
    // Only the copy at the chosen speed was made, none at normal speed.
    EXPECT_EQ(clip->cachedChunks(), 1u);

    source.setPitch(100.0f);
    EXPECT_EQ(source.pitch(), AudioClip::kMaxPitch);
    source.setPitch(-1.0f);
    EXPECT_EQ(source.pitch(), AudioClip::kMinPitch);
}

TEST_F(AudioSourceTest, ChangingTheClipStopsTheOldOne) {
    AudioSource source;
    source.setClip(toneClip(2.0f));
    source.play();
    // A different clip object, even though it sounds the same. The old sound ends and the new clip
    // waits for its own play().
    source.setClip(toneClip(2.0f));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(device.busyChannels(), 0);
    source.play();
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(AudioSourceTest, NothingToPlayIsHarmless) {
    AudioSource source;
    // Three ways of having nothing to play: no clip set, a null one-shot and a clip without
    // samples. None of them may take a channel.
    source.play();
    source.playOneShot(nullptr);
    source.playOneShot(AudioClip::create("empty", {}));
    EXPECT_FALSE(source.isPlaying());
    EXPECT_EQ(device.busyChannels(), 0);
}

TEST_F(AudioSourceTest, DestroyingASourceEndsItsSounds) {
    // Held outside the inner scope, so the one-shot's clip survives the source and only the
    // source's destruction can end that sound.
    const auto blip = toneClip(2.0f);
    {
        AudioSource source;
        source.setClip(toneClip(2.0f));
        source.setLoop(true);
        source.play();
        source.playOneShot(blip);
        EXPECT_EQ(device.busyChannels(), 2);
    }
    EXPECT_EQ(device.busyChannels(), 0);
}

TEST_F(AudioSourceTest, FreeingAClipHaltsWhatPlaysIt) {
    AudioSource source;
    {
        // The reverse case: the source lives on while the clip's last owner outside it goes away.
        // Playing a one-shot therefore does not keep its clip alive, and the caller has to hold it
        // for as long as it should sound.
        auto clip = toneClip(2.0f);
        source.playOneShot(clip);
        EXPECT_EQ(device.busyChannels(), 1);
    }
    EXPECT_EQ(device.busyChannels(), 0) << "the mixer never reads a freed clip";
    EXPECT_EQ(probe.peakOver(), 0);
}

TEST_F(AudioSourceTest, SuspendHoldsEverythingAndResumeKeepsPausesOfSources) {
    AudioSource running, paused, later;
    running.setClip(toneClip(3.0f, 0.25f));
    paused.setClip(toneClip(3.0f, 0.25f));
    later.setClip(toneClip(3.0f, 0.25f));
    running.play();
    paused.play();
    paused.pause();
    device.suspend();
    // Started while the device is suspended: it is accepted, held silent with the rest, and heard
    // after resume().
    later.play();
    EXPECT_EQ(probe.peakOver(), 0);
    EXPECT_TRUE(running.isPlaying()) << "held by the device, not paused by the game";
    device.resume();
    // 0.25 + 0.25 gives half scale. Had resume() also released the paused source, the peak would
    // be three quarters.
    EXPECT_NEAR(probe.peakOver(), kHalfScale, 300) << "running and later, a quarter each";
    EXPECT_TRUE(paused.isPaused());
    EXPECT_FALSE(paused.isPlaying());
}

TEST_F(AudioSourceTest, MasterVolumeScalesEverything) {
    AudioSource source;
    source.setClip(toneClip(2.0f));
    source.play();
    device.setMasterVolume(0.5f);
    // The master volume reaches a sound that is already playing, and setting it back to 1 restores
    // the full peak.
    EXPECT_NEAR(probe.peakOver(), kHalfScale / 2, 150);
    device.setMasterVolume(1.0f);
    EXPECT_NEAR(probe.peakOver(), kHalfScale, 200);
}

TEST(AudioSourceChannels, ASourceWithoutAFreeChannelIsDroppedWithAWarning) {
    // Clips and one-shots draw on separate sets of channels, so a single playing source already
    // exhausts the first set.
    AudioDevice device({.sourceChannels = 1, .oneShotChannels = 2});
    ASSERT_TRUE(device.isOpen());
    AudioSource first, second;
    first.setClip(toneClip(2.0f));
    second.setClip(toneClip(2.0f));
    first.play();
    {
        LogCapture log;
        second.play();
        // The second failure in a row stays quiet, otherwise a source retried each frame would
        // flood the log.
        second.play(); // retried, as a per-frame restart would
        EXPECT_EQ(log.count(LogLevel::Warning), 1u) << "one warning per shortage";
    }
    EXPECT_FALSE(second.isPlaying());
    // Frees the one source channel, so the same call that failed before now succeeds.
    first.stop();
    second.play();
    EXPECT_TRUE(second.isPlaying());

    // One-shots never fail: when all their channels are busy the oldest makes room.
    LogCapture log;
    const auto blip = toneClip(2.0f);
    // Three one-shots compete for two channels, so the third displaces the first without a
    // warning.
    for (int i = 0; i < 3; ++i)
        first.playOneShot(blip);
    EXPECT_EQ(device.busyChannels(), 3) << "two one-shots and the second source";
    EXPECT_EQ(log.count(LogLevel::Warning), 0u);
}

} // namespace
} // namespace engine
