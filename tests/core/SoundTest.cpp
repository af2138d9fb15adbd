// Effects, music and named sounds with the dummy audio driver: switches, restarts and persistence.
#include <gtest/gtest.h>

#include "core/MusicHandler.h"
#include "core/PWAudioManager.h"
#include "core/PWSoundManager.h"
#include "core/PlayerPrefs.h"
#include "core/SoundManager.h"
#include "engine/audio/AudioDevice.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/scene/World.h"
#include "scenes/sounds/AudioContent.h"
#include "support/Probe.h"

namespace {

// Members are destroyed in reverse order, so the world and its audio components go before the
// device and the preferences they use.
class SoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Install(&prefs);
        ASSERT_TRUE(device.isOpen()) << "the dummy audio driver should open";
    }
    // The installed pointer is global, so it is cleared while prefs still exists. Otherwise it
    // would dangle between tests.
    void TearDown() override { PlayerPrefs::Install(nullptr); }

    // Kept out of SetUp so that a test can store preferences first; the stored switches and volume
    // are picked up during this call.
    void buildAudio() {
        PW::AudioContent::AddTo(world, world.activeScene());
        test::stepFrame(world);
    }

    engine::MemoryPreferenceStore prefs;
    engine::AudioDevice device;
    engine::World world;
};

TEST_F(SoundTest, EffectsPlayOnlyWhileSwitchedOn) {
    buildAudio();
    ASSERT_NE(SoundManager::instance, nullptr);
    // The switch is consulted when a sound is played, so none of the four calls below may take up
    // a channel.
    SoundManager::ON = false;
    SoundManager::instance->PlaySound(SoundManager::WRONG, 1, false);
    SoundManager::instance->Coin();
    SoundManager::instance->GameOver();
    SoundManager::instance->Click();
    EXPECT_EQ(device.busyChannels(), 0);

    SoundManager::ON = true;
    SoundManager::instance->Coin();
    SoundManager::instance->PlaySound(SoundManager::RIGHT_STEP01, 1, false);
    // The two different effects overlap, each on its own channel: 0 + 1 + 1 = 2.
    EXPECT_EQ(device.busyChannels(), 2);
    SoundManager::instance->PlaySound(static_cast<SoundManager::SOUND>(42), 1, false);
    EXPECT_EQ(device.busyChannels(), 2) << "an index outside the table plays nothing";
}

TEST_F(SoundTest, MusicOffKeepsTheTrackRunningSilently) {
    buildAudio();
    MusicHandler* music = MusicHandler::instance;
    ASSERT_NE(music, nullptr);
    music->Play(MusicHandler::INGAME, true);
    engine::AudioSource& source = music->m_audio->source();
    EXPECT_TRUE(source.isPlaying());
    MusicHandler::ON = false;
    // The handler applies the switch in its frame update, so a frame must pass before mute
    // changes. Only mute follows the switch; the track itself goes on playing.
    test::stepFrame(world);
    EXPECT_TRUE(source.mute());
    EXPECT_TRUE(source.isPlaying());
    MusicHandler::ON = true;
    test::stepFrame(world);
    EXPECT_FALSE(source.mute());

    music->Pause();
    // This frame gives the handler's update the chance to restart a track that isn't sounding,
    // which it must not do after a pause.
    test::stepFrame(world);
    EXPECT_TRUE(source.isPaused()) << "a paused track is not restarted";
    music->Resume();
    EXPECT_TRUE(source.isPlaying());

    music->StopMusic();
    test::stepFrame(world, 3);
    EXPECT_FALSE(source.isPlaying()) << "stopped for good until the next Play";
    music->Play(MusicHandler::INGAME, true);
    EXPECT_TRUE(source.isPlaying());
}

TEST_F(SoundTest, SwitchesAreRestoredAtLaunch) {
    prefs.setInt("SOUND", 0);
    prefs.setInt("MUSIC", 0);
    // The switches are static and keep their values between tests. Setting both to true first
    // proves that the false values below came from the stored zeros.
    SoundManager::ON = MusicHandler::ON = true;
    buildAudio();
    EXPECT_FALSE(SoundManager::ON);
    EXPECT_FALSE(MusicHandler::ON);
}

TEST_F(SoundTest, ASecondCopyInALaterLoadRemovesItself) {
    buildAudio();
    SoundManager* first = SoundManager::instance;
    world.registerScene("Again", [](engine::World& w, engine::Scene& s) { PW::AudioContent::AddTo(w, s); });
    world.loadScene("Again");
    // The frames let the load finish and the second copy remove itself before the survivors are
    // counted.
    test::stepFrame(world, 2);
    EXPECT_EQ(SoundManager::instance, first);
    EXPECT_EQ(world.findObjectsOfType<SoundManager>().size(), 1u);
    EXPECT_EQ(world.findObjectsOfType<MusicHandler>().size(), 1u);
}

TEST_F(SoundTest, NamedSoundsFollowTheStoredVolume) {
    prefs.setFloat("SOUND_VOLUME", 0.0005f);
    buildAudio();
    EXPECT_FALSE(PW::PWAudioManager::On) << "a stored volume below 0.001 switches named sounds off";
    PW::PWSoundManager::Click();
    EXPECT_EQ(device.busyChannels(), 0);

    // Setting 0.8 does two things checked below: it lifts the volume over the 0.001 limit, which
    // turns named sounds back on, and it writes the new value to the preferences.
    PW::PWAudioManager::instance->SetVolume(0.8f, false);
    EXPECT_TRUE(PW::PWAudioManager::On);
    EXPECT_FLOAT_EQ(prefs.getFloat("SOUND_VOLUME", 0), 0.8f);
    PW::PWSoundManager::Click();
    EXPECT_EQ(device.busyChannels(), 1);
    // An unknown name is ignored, so the count stays at the one channel taken by the click.
    PW::PWAudioManager::instance->Play("NoSuchSound", 1);
    EXPECT_EQ(device.busyChannels(), 1);
}

} // namespace
