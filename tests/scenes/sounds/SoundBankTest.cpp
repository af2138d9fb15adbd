// The game's synthesised sounds: every name present, clean levels, soft edges, and the musical shapes.
#include "scenes/sounds/SoundBank.h"

#include "engine/audio/SignalAnalysis.h"
#include "engine/audio/Synth.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <set>
#include <span>
#include <string>
#include <vector>

namespace PW {
namespace {

namespace synth = engine::synth;
// Windows below are written as fractions of this rate: kRate / 1000 samples last one millisecond,
// kRate / 50 last twenty.
constexpr int kRate = synth::kSampleRate;

// Shares one bank among its tests, made before the first and deleted after the last, so the sounds
// are synthesised once for the suite. The tests see it only through a const reference and so
// cannot change it for each other.
class SoundBankTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { s_bank = new SoundBank(); }
    static void TearDownTestSuite() {
        delete s_bank;
        s_bank = nullptr;
    }
    static const SoundBank& bank() { return *s_bank; }

    // Splits a clip into its successive notes and gives one frequency for each, looking only
    // between minHz and maxHz. The name must be in the bank, because an unknown one yields a null
    // clip that is dereferenced here.
    static std::vector<float> pitches(const std::string& name, float minHz, float maxHz) {
        const auto clip = bank().clip(name);
        return audiotest::pitchSegments(clip->samples(), kRate, minHz, maxHz);
    }

private:
    static SoundBank* s_bank;
};

SoundBank* SoundBankTest::s_bank = nullptr;

TEST_F(SoundBankTest, HasEveryNamedSound) {
    const std::set<std::string> names = [] {
        const auto list = bank().names();
        return std::set<std::string>(list.begin(), list.end());
    }();
    for (const char* name : {"perfect", "perfect1", "perfect2", "perfect3", "perfect4", "perfect5", "cut",
                             "crush", "extrasize", "coin", "coin1", "coin2", "coin3", "gameover", "gameover1",
                             "gameover2", "gameover3", "click", "music"}) {
        EXPECT_TRUE(names.count(name)) << name;
        const auto clip = bank().clip(name);
        ASSERT_TRUE(clip) << name;
        EXPECT_GT(clip->length(), 0.0f) << name;
    }
    // The bare name has to give the very same clip as its first variant; the handles are compared,
    // not the samples.
    EXPECT_EQ(bank().clip("perfect"), bank().clip("perfect1"));
    EXPECT_EQ(bank().clip("coin"), bank().clip("coin1"));
    EXPECT_EQ(bank().clip("gameover"), bank().clip("gameover1"));
    EXPECT_EQ(bank().clip("Perfect"), nullptr) << "names are exact";
    EXPECT_EQ(bank().clip("nothing"), nullptr);
}

TEST_F(SoundBankTest, EffectsAreMonoCleanAndSoftAtTheEdges) {
    for (const std::string& name : bank().names()) {
        // The music is stereo, longer and set to another level, so it has a test of its own.
        if (name == "music") continue;
        const auto clip = bank().clip(name);
        // The samples need a named vector that lives as long as the span below, which only points
        // into them.
        const std::vector<float> samples = clip->samples();
        const std::span<const float> s = samples;
        EXPECT_EQ(clip->channels(), 1) << name;
        EXPECT_EQ(clip->sampleRate(), kRate) << name;
        EXPECT_LT(clip->length(), 2.5f) << name;
        // The prefix test covers "coin" and its numbered variants alike, while "click" is matched
        // whole. What is left takes the common effect level.
        const float level = name.starts_with("coin") ? PW::SoundBank::kCoinPeakDb
                            : name == "click"        ? PW::SoundBank::kClickPeakDb
                                                     : PW::SoundBank::kEffectPeakDb;
        // The levels are in decibels and the measured peak is linear, so the level is converted
        // before the two are compared.
        EXPECT_NEAR(synth::peak(s), synth::dbToGain(level), 1e-3f) << name << " peaks at its level";
        EXPECT_GT(synth::rms(s), 0.03f) << name << " is clearly audible";
        // A soft attack: nothing jumps at the first sample, and the first half millisecond stays low.
        EXPECT_LT(std::abs(s.front()), 1e-3f) << name;
        EXPECT_LT(synth::peak(s.first(static_cast<std::size_t>(kRate / 2000))), 0.5f * synth::peak(s))
            << name;
        // Rings out to silence instead of being cut off.
        EXPECT_LT(synth::peak(s.last(static_cast<std::size_t>(kRate / 1000))), 0.01f) << name;
    }
}

TEST_F(SoundBankTest, MusicIsAQuieterSeamlessStereoLoop) {
    const auto music = bank().clip("music");
    // The loop below reads the samples as left and right in turn, which holds only for two
    // channels, so any other count stops the test here.
    ASSERT_EQ(music->channels(), 2);
    EXPECT_GE(music->length(), 8.0f);
    EXPECT_LE(music->length(), 16.0f);
    const auto s = music->samples();
    EXPECT_NEAR(synth::peak(s), synth::dbToGain(PW::SoundBank::kMusicPeakDb), 1e-3f);
    // Its peaks are the light percussion's; as a whole it sits under the moments of play.
    EXPECT_LT(synth::rms(s), synth::rms(bank().clip("perfect1")->samples())) << "under the chimes";
    EXPECT_GT(synth::rms(s), 0.03f);
    for (std::size_t channel = 0; channel < 2; ++channel) {
        // The step from the last frame back to the first is no bigger than steps inside the loop.
        float largestStep = 0.0f;
        // Neighbouring samples of one channel lie two apart. Starting at channel + 2 keeps i - 2
        // inside the data: channel 1 compares samples 3 and 1 first.
        for (std::size_t i = channel + 2; i < s.size(); i += 2)
            largestStep = std::max(largestStep, std::abs(s[i] - s[i - 2]));
        // The last frame is the last two samples, so in a loop of 8 samples the channels end at
        // indices 6 and 7.
        const float seam = std::abs(s[channel] - s[s.size() - 2 + channel]);
        EXPECT_LE(seam, 0.5f * largestStep) << "channel " << channel;
        EXPECT_LT(seam, 0.01f) << "channel " << channel;
    }
}

TEST_F(SoundBankTest, ChimesRiseInThreeStepsAndClimbWithTheCombo) {
    // Zero lets the first chime pass the comparison with any audible pitch; after that each chime
    // is held against the one before it.
    float previousFirst = 0.0f;
    for (int step = 1; step <= SoundBank::kChimeSteps; ++step) {
        const std::string name = "perfect" + std::to_string(step);
        const std::vector<float> notes = pitches(name, 200.0f, 2500.0f);
        ASSERT_EQ(notes.size(), 3u) << name;
        // A major arpeggio: a major third, then a minor third.
        EXPECT_NEAR(notes[1] / notes[0], std::exp2(4.0f / 12.0f), 0.02f) << name;
        // The ratios are about 1.26 and 1.19, which together make a fifth of about 1.5.
        EXPECT_NEAR(notes[2] / notes[1], std::exp2(3.0f / 12.0f), 0.02f) << name;
        // A semitone is a factor of about 1.06, so the 3 % margin accepts a rise of one semitone
        // but not a small error in the measured pitch.
        EXPECT_GT(notes[0], previousFirst * 1.03f) << name << " starts higher than the step before";
        previousFirst = notes[0];
    }
}

TEST_F(SoundBankTest, GameOverPhrasesFall) {
    for (int variant = 1; variant <= SoundBank::kGameOverVariants; ++variant) {
        const std::string name = "gameover" + std::to_string(variant);
        const std::vector<float> notes = pitches(name, 80.0f, 1000.0f);
        // The exact count matters: a note split in two or merged with its neighbour would make the
        // comparisons below meaningless.
        ASSERT_EQ(notes.size(), 4u) << name;
        for (std::size_t i = 1; i < notes.size(); ++i)
            EXPECT_LT(notes[i], notes[i - 1] * 0.97f) << name << " note " << i;
    }
    // One differing sample is enough to show that the variants are not the same clip under two
    // names. Both clips must be longer than 5000 samples.
    EXPECT_NE(bank().clip("gameover1")->samples()[5000], bank().clip("gameover2")->samples()[5000]);
}

TEST_F(SoundBankTest, CoinsAreHighDistinctTicksAndTheCutIsARisingTock) {
    std::set<int> coinPitches;
    for (int variant = 1; variant <= SoundBank::kCoinVariants; ++variant) {
        const std::vector<float> samples = bank().clip("coin" + std::to_string(variant))->samples();
        const std::span<const float> s = samples;
        EXPECT_LT(s.size(), static_cast<std::size_t>(kRate / 5)) << "a tick is short";
        // The window skips the first 5 ms, where the attack is, and listens to the next 20 ms.
        const float hz = audiotest::dominantHz(s.subspan(kRate / 200, kRate / 50), kRate, 500.0f, 5000.0f);
        EXPECT_GT(hz, 1000.0f);
        // Pitches are told apart in bins of 50 Hz: 2040 and 2060 Hz count as two, 2010 and 2040 Hz
        // as one. The variants must therefore land in different bins.
        coinPitches.insert(static_cast<int>(hz / 50.0f));
    }
    EXPECT_EQ(coinPitches.size(), static_cast<std::size_t>(SoundBank::kCoinVariants));

    const std::vector<float> cutSamples = bank().clip("cut")->samples();
    const std::span<const float> cut = cutSamples;
    // Voiced where a phone's speaker plays (not a thud under 250 Hz), and rising.
    const float early = audiotest::dominantHz(cut.subspan(kRate / 400, kRate / 25), kRate, 400.0f, 1200.0f);
    // The early window covers 2.5 to 42.5 ms and this one 50 to 90 ms, so they do not overlap, and
    // the clip must last at least 90 ms.
    const float late = audiotest::dominantHz(cut.subspan(kRate / 20, kRate / 25), kRate, 400.0f, 1200.0f);
    EXPECT_GT(early, 450.0f);
    EXPECT_LT(early, 900.0f);
    EXPECT_GT(late, early * 1.05f) << "the knock glides up";

    const auto click = bank().clip("click");
    EXPECT_LT(click->length(), 0.06f) << "a click is over at once";
}

} // namespace
} // namespace PW

// Counts how often each slot of the effect table is claimed, then asks for exactly one claim per
// slot: 0 would leave a sound missing, 2 would have two sounds compete for it.
TEST(SoundTable, FillsEverySlotOfTheEffectTableOnceAndNamesEachSoundOnce) {
    std::array<int, SoundManager::COUNT> filled{};
    std::set<std::string> names;
    for (const PW::SoundSpec& sound : PW::SoundBank::Sounds()) {
        EXPECT_TRUE(names.insert(sound.name).second) << sound.name << " twice";
        if (sound.alias) {
            // Names and aliases go into the same set, so an alias may not repeat another sound's
            // name either.
            EXPECT_TRUE(names.insert(sound.alias).second) << sound.alias << " twice";
        }
        if (sound.use == PW::SoundUse::Effect) {
            // The slot is used as an array index on the next line, so one past the table has to
            // end the test first.
            ASSERT_LT(sound.effect, SoundManager::COUNT) << sound.name;
            ++filled[static_cast<std::size_t>(sound.effect)];
        } else {
            // COUNT stands for "no slot" on sounds that are not effects.
            EXPECT_EQ(sound.effect, SoundManager::COUNT) << sound.name << " has a slot it does not fill";
        }
    }
    for (int slot = 0; slot < SoundManager::COUNT; ++slot)
        EXPECT_EQ(filled[static_cast<std::size_t>(slot)], 1) << "SOUND " << slot;
}
