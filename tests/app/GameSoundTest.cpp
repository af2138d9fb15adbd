// The shipped game heard: a run played through the game host while SDL's disk driver records the
// real mix, loud enough and never clipped with sound on, silent with both switches stored off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <numbers>
#include <sstream>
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
std::vector<std::int16_t> readCapture(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::vector<std::int16_t> samples;
    std::int16_t s = 0;
    while (in.read(reinterpret_cast<char*>(&s), sizeof s))
        samples.push_back(s);
    return samples;
}

/// The figures of the capture's first `seconds` (all of it by default).
MixFigures measure(const fs::path& file, double seconds = 1e9) {
    std::vector<std::int16_t> samples = readCapture(file);
    const auto keep = static_cast<std::size_t>(std::min(seconds * 44100.0 * 2.0, 1e12));
    if (samples.size() > keep) samples.resize(keep);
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

/// A second-order Butterworth section (the audio cookbook's), run over one channel of interleaved
/// stereo.
struct Biquad {
    double b0, b1, b2, a1, a2;
    static Biquad make(bool lowPass, double hz, double rate) {
        const double w = 2 * std::numbers::pi * hz / rate, c = std::cos(w),
                     alpha = std::sin(w) / std::sqrt(2.0);
        const double a0 = 1 + alpha;
        const double edge = lowPass ? (1 - c) / 2 : (1 + c) / 2; // b0 and b2
        const double middle = lowPass ? 1 - c : -(1 + c);
        return {edge / a0, middle / a0, edge / a0, -2 * c / a0, (1 - alpha) / a0};
    }
    std::vector<double> run(const std::vector<double>& in) const {
        std::vector<double> out(in.size());
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (std::size_t i = 0; i < in.size(); ++i) {
            const double y = b0 * in[i] + b1 * x1 + b2 * x2 - a1 * y1 - a2 * y2;
            x2 = x1, x1 = in[i], y2 = y1, y1 = y;
            out[i] = y;
        }
        return out;
    }
};

/// How a capture would play on a phone's speaker: its loudness, its peak, its clipped samples and
/// the shares of its energy below 250 Hz and above 4 kHz (fourth-order filters).
struct Spectrum {
    double rmsDb = -200, peakDb = -200, below250 = 0, above4k = 0;
    int clipped = 0;
};

Spectrum spectrumOf(const fs::path& file) {
    const std::vector<std::int16_t> samples = readCapture(file);
    Spectrum out;
    if (samples.size() < 4) return out;
    double all = 0, low = 0, high = 0;
    int peak = 0;
    for (std::size_t channel = 0; channel < 2; ++channel) {
        std::vector<double> x;
        for (std::size_t i = channel; i < samples.size(); i += 2) {
            x.push_back(samples[i] / 32768.0);
            peak = std::max(peak, std::abs(static_cast<int>(samples[i])));
            out.clipped += samples[i] >= 32767 || samples[i] <= -32768 ? 1 : 0;
        }
        const Biquad lp = Biquad::make(true, 250, 44100), hp = Biquad::make(false, 4000, 44100);
        const std::vector<double> l = lp.run(lp.run(x)), h = hp.run(hp.run(x));
        for (std::size_t i = 0; i < x.size(); ++i) {
            all += x[i] * x[i];
            low += l[i] * l[i];
            high += h[i] * h[i];
        }
    }
    out.rmsDb = 10 * std::log10(all / static_cast<double>(samples.size()));
    out.peakDb = 20 * std::log10(peak / 32768.0);
    out.below250 = low / all;
    out.above4k = high / all;
    return out;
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
        const MixFigures logo = measure(m_dir / "mix.raw", 1.4);
        EXPECT_GT(logo.peak, 0.1) << "the brand's sting on the logo scene, before the music";
    } else {
        EXPECT_LT(mix.peak, 1e-4) << "effects off and music muted";
    }
}

INSTANTIATE_TEST_SUITE_P(Switches, GameSound, ::testing::Values(true, false), [](const auto& info) {
    return info.param ? "SoundAndMusicOn" : "SoundAndMusicOff";
});

TEST(GameSoundMix, AnAutoplayedQuarterMinuteIsVoicedForAPhonesSpeaker) {
    const fs::path dir = fs::path(::testing::TempDir()) / ("brickloft_mix_" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    const fs::path capture = dir / "autoplay.raw";
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", capture.c_str(), 1);
    {
        CommandLine options = test_support::headlessOptions();
        options.realTime = true; // the disk driver takes the mix at the pace a speaker would
        options.autoplay = true;
        options.seed = 3;
        options.frames = 900; // 15 s
        options.dataDir = (dir / "data").string();
        GameHost host(options);
        std::ostringstream summary;
        EXPECT_EQ(host.runAsAsked(summary), 0); // as `brickloft --autoplay` runs, bot and all
        EXPECT_NE(summary.str().find("\"score\""), std::string::npos) << summary.str();
    }
    engine::Log::setEnabled(true);
    const Spectrum mix = spectrumOf(capture);
    RecordProperty("rms_dbfs", std::to_string(mix.rmsDb));
    RecordProperty("peak_dbfs", std::to_string(mix.peakDb));
    RecordProperty("below_250_hz", std::to_string(mix.below250));
    RecordProperty("above_4_khz", std::to_string(mix.above4k));
    std::cout << "mix: rms " << mix.rmsDb << " dBFS, peak " << mix.peakDb << " dBFS, below 250 Hz "
              << 100 * mix.below250 << "%, above 4 kHz " << 100 * mix.above4k << "%\n";
    EXPECT_GE(mix.rmsDb, -18.0) << "loud enough on a small speaker";
    EXPECT_LE(mix.peakDb, -0.99) << "peaks held at -1 dBFS";
    EXPECT_EQ(mix.clipped, 0);
    EXPECT_LE(mix.below250, 0.25) << "little where a phone's speaker plays nothing";
    EXPECT_GE(mix.above4k, 0.02) << "some air on top";
    fs::remove_all(dir);
}

} // namespace
