// The shipped game heard: a run played through the game host while SDL's disk driver records the
// real mix, loud enough and never clipped with sound on, silent with both switches stored off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

#include "GameHost.h"
#include "core/MusicHandler.h"
#include "core/PrefKeys.h"
#include "core/SoundManager.h"
#include "engine/prefs/OpenPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "game/MovingTile.h"
#include "game/TheStack.h"
#include "support/GameHostFixture.h"
#include "ui/pages/UIHomeMenu.h"

namespace {

namespace fs = std::filesystem;

struct MixFigures {
    double seconds = 0;
    double rms = 0;  ///< of the whole capture, full scale = 1
    double peak = 0; ///< largest sample, full scale = 1
};

/// Raw signed 16-bit stereo at 44.1 kHz, as the disk driver writes the device's mix.
MixFigures measure(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> samples;
    std::int16_t s = 0;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s))
        samples.push_back(s);
    MixFigures f;
    if (samples.empty()) return f;
    double sum = 0;
    int peak = 0;
    for (const std::int16_t v : samples) {
        sum += static_cast<double>(v) * v;
        peak = std::max(peak, std::abs(static_cast<int>(v)));
    }
    f.seconds = static_cast<double>(samples.size()) / 2.0 / 44100.0;
    f.rms = std::sqrt(sum / static_cast<double>(samples.size())) / 32768.0;
    f.peak = peak / 32768.0;
    return f;
}

/// A player's run, paced in real time: start, two perfect drops, a cut, coins landing, a miss and
/// the game-over phrase, with the mix captured to `capture`.
MixFigures playCapturedRun(const fs::path& dataDir, const fs::path& capture, bool soundOn) {
    {
        const auto stored = engine::openPreferenceStore(dataDir / "prefs.sqlite3");
        stored->setInt(PrefKeys::SOUND, soundOn ? 1 : 0);
        stored->setInt(PrefKeys::MUSIC, soundOn ? 1 : 0);
        stored->flush();
    }
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    {
        CommandLine options = test_support::headlessOptions();
        options.realTime = true;
        options.dataDir = dataDir.string();
        GameHost host(options);
        auto frames = [&host](int n) { host.run(static_cast<std::uint64_t>(n)); };
        for (int i = 0;
             i < 600 && !(TheStack::instance && UIHomeMenu::instance && UIHomeMenu::instance->IsEnabled());
             ++i)
            host.tick();
        EXPECT_EQ(SoundManager::ON, soundOn) << "the switch as stored";
        EXPECT_EQ(MusicHandler::ON, soundOn);
        frames(30);
        auto tap = [&] {
            engine::Input::injectTap({360, 400});
            host.tick();
        };
        tap(); // the run starts
        frames(20);
        for (const float offset : {0.0f, 0.0f, 0.3f}) {
            game_test::offsetMovingTile(*TheStack::instance, offset);
            tap();
            frames(25);
        }
        frames(60); // the coins land
        game_test::offsetMovingTile(*TheStack::instance, 1.0f);
        tap(); // a miss
        EXPECT_TRUE(TheStack::instance->Dead());
        frames(100); // the game-over phrase
    }
    engine::Log::setEnabled(true);
    return measure(capture);
}

class GameSound : public ::testing::TestWithParam<bool> {
protected:
    void SetUp() override {
        // Per process: the same test may run at once from another checkout or job.
        m_dir = fs::path(::testing::TempDir()) /
                ("brickloft_sound_" + std::to_string(GetParam()) + "_" + std::to_string(getpid()));
        fs::remove_all(m_dir);
        fs::create_directories(m_dir);
    }
    void TearDown() override { fs::remove_all(m_dir); }
    fs::path m_dir;
};

TEST_P(GameSound, ARunIsHeardCleanlyOrNotAtAllAsTheSwitchesWereStored) {
    const bool soundOn = GetParam();
    const MixFigures mix = playCapturedRun(m_dir / "data", m_dir / "mix.raw", soundOn);
    RecordProperty("seconds", std::to_string(mix.seconds));
    RecordProperty("rms", std::to_string(mix.rms));
    RecordProperty("peak", std::to_string(mix.peak));
    ASSERT_GT(mix.seconds, 3.0) << "the capture covers the run";
    if (soundOn) {
        EXPECT_GT(mix.rms, 0.02) << "music and effects are heard";
        EXPECT_GT(mix.peak, 0.2);
        EXPECT_LT(mix.peak, 0.95) << "never at full scale, however many sounds play at once";
    } else {
        EXPECT_LT(mix.peak, 1e-4) << "effects off and music muted";
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, GameSound, ::testing::Values(true, false), [](const auto& info) {
    return info.param ? "SoundAndMusicOn" : "SoundAndMusicOff";
});

} // namespace
