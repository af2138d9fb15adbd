// The audio device: opening on the dummy driver, running silent when it cannot open, one at a time.
#include "engine/audio/AudioDevice.h"
#include "engine/audio/AudioSource.h"
#include "engine/audio/Synth.h"
#include "engine/runtime/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace engine {
namespace {

/// Sets an environment variable for the scope of the object.
class ScopedEnv {
public:
    // Keeps the name pointer without copying it, so the string must outlive the object, as the
    // literals passed in these tests do.
    ScopedEnv(const char* name, const char* value) : m_name(name) {
        // The old value is copied into a string because the setenv() below may invalidate what
        // getenv() returned.
        if (const char* old = std::getenv(name)) m_old = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        // An empty optional means the variable was not set before, so it is removed again rather
        // than left as an empty string.
        if (m_old)
            setenv(m_name, m_old->c_str(), 1);
        else
            unsetenv(m_name);
    }
    // A copy would restore the variable a second time, at a moment its scope does not control.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    const char* m_name;
    std::optional<std::string> m_old;
};

// One second of sound outlasts the checks that follow a play(), so a voice does not run out before
// it is looked at.
std::shared_ptr<AudioClip> shortTone() {
    return AudioClip::create("tone", synth::tone({.seconds = 1.0f}));
}

/// Every call a game makes on a source, none of which may fail or make a sound.
void exerciseSource(AudioSource& source, const std::shared_ptr<AudioClip>& clip) {
    source.setClip(clip);
    source.setLoop(true);
    source.setVolume(0.5f);
    source.setPitch(1.5f);
    source.setMute(true);
    source.setMute(false);
    source.play();
    source.playOneShot(clip, 0.7f);
    source.pause();
    source.unPause();
    // Both callers run this without an open device, so play() and unPause() got no voice: the
    // source is neither playing nor paused and its time stays at zero.
    EXPECT_FALSE(source.isPlaying());
    EXPECT_FALSE(source.isPaused());
    EXPECT_EQ(source.time(), 0.0f);
    source.stop();
    // Settings are still kept, so the game reads back what it wrote.
    EXPECT_EQ(source.volume(), 0.5f);
    EXPECT_EQ(source.pitch(), 1.5f);
    EXPECT_TRUE(source.loop());
}

TEST(AudioDevice, OpensTheDummyDriverAtCdRateInStereo) {
    AudioDevice device;
    ASSERT_TRUE(device.isOpen());
    EXPECT_EQ(device.format(), (AudioFormat{44100, 2}));
    EXPECT_EQ(AudioDevice::current(), &device);
    EXPECT_EQ(device.busyChannels(), 0);
    auto clip = shortTone();
    device.preload(*clip);
    // Preloading converts the clip to the device's format and leaves the result with the clip, so
    // one format gives one cached chunk.
    EXPECT_EQ(clip->cachedChunks(), 1u);
}

TEST(AudioDevice, TheDummyDriverTakesAShortBufferAndAHeardOneKeepsTheAskedOne) {
    // Closing waits two buffers' time for them to drain: on a driver that plays to nowhere that
    // wait is kept short; a driver that is heard (or captured) keeps the buffer asked for.
    const std::string capture = ::testing::TempDir() + "/buffer-mix.raw";
    // SDL's disk driver writes its output to the file named here, so the variable has to be set
    // before that driver opens.
    ScopedEnv file("SDL_DISKAUDIOFILE", capture.c_str());
    struct Case {
        const char* driver;
        int asked;
        int silent;
        int expected;
    };
    constexpr int kSilent = AudioDevice::kSilentBufferFrames;
    // On the dummy driver the smaller of the two sizes wins: 512 is cut to kSilent, while 64
    // stays, which holds as long as kSilent is not below 64. A silent size of 0 turns the cut off,
    // and the disk driver ignores it.
    for (const Case c : {Case{"dummy", 512, kSilent, kSilent}, Case{"dummy", 64, kSilent, 64},
                         Case{"dummy", 512, 0, 512}, Case{"disk", 512, kSilent, 512}}) {
        // Declared before the device and so destroyed after it: the device opens and closes under
        // this driver. The device also closes at the end of each pass, without which the next one
        // could not open.
        ScopedEnv driver("SDL_AUDIODRIVER", c.driver);
        AudioDevice device(AudioDevice::Options{.bufferFrames = c.asked, .silentBufferFrames = c.silent});
        ASSERT_TRUE(device.isOpen()) << c.driver;
        EXPECT_EQ(device.bufferFrames(), c.expected) << c.driver << " asked for " << c.asked;
    }
    std::remove(capture.c_str());
}

TEST(AudioDevice, AFailingDriverRunsSilentAndEveryCallStaysHarmless) {
    ScopedEnv driver("SDL_AUDIODRIVER", "nonexistent");
    // The capture has to exist before the device, whose constructor gives the warning.
    LogCapture log;
    AudioDevice device;
    EXPECT_FALSE(device.isOpen());
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    // A device that failed to open still registers as the current one, so the sources below reach
    // it and not a null pointer.
    EXPECT_EQ(AudioDevice::current(), &device);

    AudioSource source;
    exerciseSource(source, shortTone());
    auto clip = shortTone();
    device.preload(*clip);
    EXPECT_EQ(clip->cachedChunks(), 0u) << "nothing is converted for a device that is not there";
    device.setMasterVolume(0.3f);
    device.suspend();
    device.resume();
    device.stopAll();
    EXPECT_EQ(device.busyChannels(), 0);
    EXPECT_EQ(log.count(LogLevel::Warning), 1u) << "only the opening warns";
}

TEST(AudioDevice, WithoutAnyDeviceSourcesAreSilent) {
    // A precondition: an earlier test that left its device registered would make this one test
    // something else.
    ASSERT_EQ(AudioDevice::current(), nullptr);
    AudioSource source;
    exerciseSource(source, shortTone());
}

TEST(AudioDevice, OnlyOneDeviceIsOpenAtATime) {
    AudioDevice first;
    ASSERT_TRUE(first.isOpen());
    // Started after the first device has opened, so the single warning counted below belongs to
    // the second.
    LogCapture log;
    AudioDevice second;
    EXPECT_FALSE(second.isOpen());
    EXPECT_EQ(log.count(LogLevel::Warning), 1u);
    EXPECT_EQ(AudioDevice::current(), &first);
}

TEST(AudioDevice, SourcesOutliveAClosedDeviceAndPlayOnTheNextOne) {
    AudioSource source;
    source.setClip(shortTone());
    source.setLoop(true);
    {
        AudioDevice device;
        source.play();
        EXPECT_TRUE(source.isPlaying());
    }
    // The sound loops, so it cannot have ended by itself; closing the device is what ended it.
    EXPECT_FALSE(source.isPlaying());
    source.stop();
    AudioDevice reopened;
    ASSERT_TRUE(reopened.isOpen());
    EXPECT_FALSE(source.isPlaying()) << "a voice of the old device means nothing on the new one";
    source.play();
    EXPECT_TRUE(source.isPlaying());
    // One busy channel shows that the old voice was not carried over beside the new one.
    EXPECT_EQ(reopened.busyChannels(), 1);
}

TEST(AudioDevice, StopAllSilencesEverySource) {
    AudioDevice device;
    AudioSource a, b;
    auto clip = shortTone();
    a.setClip(clip);
    b.setClip(clip);
    a.play();
    b.play();
    b.playOneShot(clip);
    // Three channels: the clip of a, the clip of b, and b's one-shot, which takes a channel of its
    // own instead of replacing the clip.
    EXPECT_EQ(device.busyChannels(), 3);
    device.stopAll();
    EXPECT_EQ(device.busyChannels(), 0);
    EXPECT_FALSE(a.isPlaying());
    EXPECT_FALSE(b.isPlaying());
}

} // namespace
} // namespace engine
