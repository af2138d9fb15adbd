// The game's sound design: each effect and the music loop built from the synthesis toolkit.
#include "scenes/sounds/SoundBank.h"

#include "engine/audio/Synth.h"

#include <array>

namespace PW {
namespace {

namespace synth = engine::synth;
using synth::Buffer;
using synth::Wave;

constexpr int kRate = synth::kSampleRate;
// The device's limiter catches the rare pile-up of several loud sounds at once.

std::size_t frames(float seconds) {
    return synth::frameCount(seconds, kRate);
}

Buffer sine(float hz, float seconds, float amplitude = 1.0f) {
    return synth::tone({.wave = Wave::Sine, .startHz = hz, .seconds = seconds, .amplitude = amplitude});
}

Buffer glide(Wave wave, float fromHz, float toHz, float seconds, float amplitude = 1.0f) {
    return synth::tone(
        {.wave = wave, .startHz = fromHz, .endHz = toHz, .seconds = seconds, .amplitude = amplitude});
}

// Takes the buffer by value, so a fresh tone can be passed straight in and the shaped one handed
// on in one expression.
Buffer struck(Buffer buffer, float attack, float decay) {
    synth::applyStrike(buffer, attack, decay);
    return buffer;
}

// ---- voices -------------------------------------------------------------------------------------

struct Partial {
    // Multiple of the note's own frequency: 2 is an octave up, while a value that is not whole,
    // such as the bell's 4.2, sounds inharmonic.
    float ratio;
    float amplitude;
    float decayShare; ///< of the note's ring time: upper partials die first, as in a struck bar
};

/// A sum of decaying sine partials with a soft attack.
Buffer struckPartials(float hz, float ring, std::span<const Partial> partials, float attack) {
    Buffer note;
    for (const Partial& p : partials) {
        const float partialHz = hz * p.ratio;
        // A partial at or above half the sample rate would fold back as a false lower tone, so
        // those beyond 0.45 of the rate are left out, with a little margin.
        if (partialHz > 0.45f * kRate) continue;
        // With a ring of 0.8 s, the bell's top partial (share 0.2) fades within 0.16 s, while the
        // fundamental takes the full 0.8 s.
        const float decay = ring * p.decayShare;
        synth::mixInto(note, struck(sine(partialHz, attack + decay, p.amplitude), attack, decay), 0);
    }
    return note;
}

/// Glassy bell: near-harmonic partials with a faint inharmonic shimmer on top.
Buffer bellNote(float hz, float ring) {
    // The high shimmer is what a phone's small speaker carries best: it keeps the chime bright.
    static constexpr std::array<Partial, 7> partials{{{1.0f, 1.0f, 1.0f},
                                                      {2.0f, 0.38f, 0.55f},
                                                      {3.0f, 0.16f, 0.35f},
                                                      {4.2f, 0.09f, 0.22f},
                                                      {6.8f, 0.12f, 0.14f},
                                                      {9.1f, 0.09f, 0.1f},
                                                      {12.3f, 0.06f, 0.07f}}};
    return struckPartials(hz, ring, partials, 0.003f);
}

/// Soft pluck for the music's arpeggio, like a muted kalimba.
Buffer pluckNote(float hz) {
    static constexpr std::array<Partial, 6> partials{{{1.0f, 1.0f, 1.0f},
                                                      {2.0f, 0.32f, 0.45f},
                                                      {3.0f, 0.14f, 0.28f},
                                                      {4.0f, 0.08f, 0.18f},
                                                      {6.0f, 0.06f, 0.1f},
                                                      {8.2f, 0.05f, 0.07f}}};
    return struckPartials(hz, 1.1f, partials, 0.004f);
}

/// Rounded, woody note for the falling phrases: triangle plus sine, filtered, with a held body.
Buffer mellowNote(float hz, float hold, float vibratoCents) {
    const float release = 0.28f;
    // The tone must cover the hold and the release together; if it were shorter, the note would be
    // cut off before it had faded out.
    const float seconds = hold + release;
    Buffer note = synth::tone({.wave = Wave::Triangle,
                               .startHz = hz,
                               .seconds = seconds,
                               .amplitude = 0.7f,
                               .vibratoHz = 5.0f,
                               .vibratoCents = vibratoCents});
    synth::mixInto(note, sine(hz, seconds, 0.5f), 0);
    // Half the frequency is the octave below, kept quiet so that it adds body without changing the
    // heard pitch.
    synth::mixInto(note, sine(0.5f * hz, seconds, 0.2f), 0);
    synth::lowPass(note, 1700.0f);
    synth::applyEnvelope(note, {.attack = 0.012f, .decay = 0.3f, .sustain = 0.5f, .release = release}, hold);
    return note;
}

/// One side of a sustained pad chord: each note as a soft triangle detuned by `detune`, the other side
/// detuned the other way. The side's bus is low-passed as a whole afterwards (padBusFilter), which
/// is cheaper than per voice.
void addPadChord(Buffer& padBus, std::span<const float> notes, std::size_t atFrame, float hold, float gain,
                 float detune) {
    // In the music a chord is held for 3 s and released over 1.3 s, so it fades out beneath the
    // next chord's slow attack.
    const synth::Adsr env{.attack = 0.7f, .decay = 1.2f, .sustain = 0.65f, .release = 1.3f};
    const float seconds = hold + env.release;
    Buffer side;
    for (const float midi : notes)
        synth::mixInto(
            side,
            synth::tone(
                {.wave = Wave::Triangle, .startHz = synth::noteHz(midi + detune), .seconds = seconds}),
            0);
    // The notes start and stop together, so one envelope on their sum does the work of one per
    // note.
    synth::applyEnvelope(side, env, hold);
    // The tail past the loop's end rings on at its start.
    std::size_t at = atFrame % padBus.size();
    // Wrapping by hand keeps the bus at the loop's length. The chord at 9 s lasts until 13.3 s, so
    // its last 1.3 s land on the first 1.3 s of the 12 s loop. The bus must not be empty, as its
    // size is the divisor above.
    for (const float s : side) {
        padBus[at] += gain * s;
        if (++at == padBus.size()) at = 0;
    }
}

void padBusFilter(Buffer& padBus) {
    synth::highPass(padBus, 260.0f, 1, true);
    synth::lowPass(padBus, 1800.0f, 1, true);
    synth::lowPass(padBus, 5000.0f, 1, true);
}

/// A closed hi-hat: a breath of bright noise, the music's light percussion.
Buffer hat(std::uint32_t seed, float decay) {
    Buffer out = synth::noise(decay + 0.01f, seed);
    synth::highPass(out, 6500.0f);
    synth::highPass(out, 6500.0f);
    synth::normalise(out, 1.0f);
    synth::applyStrike(out, 0.0008f, decay);
    return out;
}

/// A rim tick on the back beats: a short wooden knock with a click, no low body.
Buffer rim() {
    Buffer out = struck(glide(Wave::Sine, 1750.0f, 1500.0f, 0.04f), 0.0005f, 0.035f);
    synth::mixInto(out, hat(0x51Du, 0.015f), 0, 0.5f);
    return out;
}

// ---- effects ------------------------------------------------------------------------------------

Buffer chime(float rootMidi) {
    const std::array<float, 3> intervals{0.0f, 4.0f, 7.0f}; // major arpeggio
    const std::array<float, 3> rings{0.32f, 0.32f, 0.8f};
    const std::array<float, 3> gains{0.8f, 0.9f, 1.0f};
    const float spacing = 0.085f;
    Buffer out;
    for (std::size_t i = 0; i < intervals.size(); ++i) {
        const Buffer note = bellNote(synth::noteHz(rootMidi + intervals[i]), rings[i]);
        synth::mixInto(out, note, frames(spacing * static_cast<float>(i)), gains[i]);
    }
    // A glint of air on the last note: the chime's brightness on a small speaker.
    Buffer glint = synth::noise(0.16f, 0x6117u + static_cast<std::uint32_t>(rootMidi));
    synth::highPass(glint, 5000.0f);
    synth::highPass(glint, 5000.0f);
    synth::normalise(glint, 1.0f);
    synth::applyStrike(glint, 0.002f, 0.15f);
    synth::mixInto(out, glint, frames(spacing * 2.0f), 0.22f);
    return out;
}

/// A rising wooden "tock": a short knock gliding up, a bright overtone and a click on top, with
/// only a little body under it. Small speakers play next to nothing below 250 Hz, so the sound
/// lives between 300 Hz and 4 kHz, with a touch of air above.
Buffer cutTock() {
    Buffer out = struck(glide(Wave::Sine, 540.0f, 780.0f, 0.1f), 0.001f, 0.09f);
    synth::mixInto(out, struck(glide(Wave::Sine, 1420.0f, 1960.0f, 0.055f), 0.0008f, 0.05f), 0, 0.45f);
    synth::mixInto(out, struck(glide(Wave::Sine, 310.0f, 360.0f, 0.12f), 0.002f, 0.1f), 0, 0.35f);
    Buffer click = synth::noise(0.025f, 0xC07u);
    synth::highPass(click, 3500.0f);
    synth::lowPass(click, 11000.0f);
    synth::normalise(click, 1.0f);
    synth::applyStrike(click, 0.0005f, 0.025f);
    synth::mixInto(out, click, 0, 0.6f);
    return out;
}

Buffer crush() {
    Buffer out = struck(glide(Wave::Sine, 420.0f, 300.0f, 0.12f), 0.002f, 0.11f);
    const std::array<float, 3> starts{0.0f, 0.035f, 0.08f};
    const std::array<float, 3> cutoffs{4200.0f, 5200.0f, 3600.0f};
    for (std::size_t i = 0; i < starts.size(); ++i) {
        Buffer grain = synth::noise(0.1f, 0xD00u + static_cast<std::uint32_t>(i));
        synth::lowPass(grain, cutoffs[i]);
        synth::highPass(grain, 400.0f);
        synth::normalise(grain, 1.0f);
        synth::applyStrike(grain, 0.001f, 0.09f);
        synth::mixInto(out, grain, frames(starts[i]), 0.55f - 0.1f * static_cast<float>(i));
    }
    return out;
}

Buffer extraSize() {
    Buffer out;
    // Two sweeps 0.08 of a semitone apart beat slowly against each other, which sounds thicker
    // than one.
    for (const float detune : {0.0f, 0.08f}) {
        Buffer sweep =
            glide(Wave::Triangle, synth::noteHz(64.0f + detune), synth::noteHz(81.0f + detune), 0.34f, 0.5f);
        synth::lowPass(sweep, 3000.0f);
        // The hold of 0.26 s and release of 0.08 s add up to the glide's 0.34 s; change them
        // together.
        synth::applyEnvelope(sweep, {.attack = 0.015f, .decay = 0.2f, .sustain = 0.8f, .release = 0.08f},
                             0.26f);
        synth::mixInto(out, sweep, 0);
    }
    // The sparkle notes start at 0.28, 0.33, 0.38 and 0.43 s, the first two while the sweep is
    // still fading, so no gap opens between them.
    const std::array<float, 4> sparkle{84.0f, 88.0f, 91.0f, 96.0f};
    for (std::size_t i = 0; i < sparkle.size(); ++i)
        synth::mixInto(out, bellNote(synth::noteHz(sparkle[i]), 0.3f),
                       frames(0.28f + 0.05f * static_cast<float>(i)), 0.45f);
    return out;
}

Buffer coinTick(float hz) {
    Buffer out = synth::tone({.wave = Wave::Triangle, .startHz = hz, .seconds = 0.12f});
    synth::mixInto(out, sine(2.0f * hz, 0.12f, 0.12f), 0);
    synth::mixInto(out, struck(sine(3.0f * hz, 0.06f, 0.1f), 0.001f, 0.055f), 0);
    synth::mixInto(out, struck(sine(5.04f * hz, 0.05f, 0.16f), 0.001f, 0.04f), 0);
    synth::mixInto(out, struck(sine(7.1f * hz, 0.04f, 0.08f), 0.001f, 0.03f), 0);
    synth::lowPass(out, 11000.0f);
    synth::applyStrike(out, 0.002f, 0.115f);
    return out;
}

Buffer fallingPhrase(std::span<const float> notes) {
    const float spacing = 0.24f;
    Buffer out;
    for (std::size_t i = 0; i < notes.size(); ++i) {
        const bool last = i + 1 == notes.size();
        // Earlier notes last 0.48 s, twice the spacing, so each overlaps the next. In a phrase of
        // four the last starts at 0.72 s and, with its longer hold, ends at 1.85 s; it alone has
        // vibrato.
        const Buffer note = mellowNote(synth::noteHz(notes[i]), last ? 0.85f : 0.2f, last ? 10.0f : 0.0f);
        synth::mixInto(out, note, frames(spacing * static_cast<float>(i)), last ? 1.0f : 0.85f);
    }
    return out;
}

Buffer click() {
    Buffer out = struck(glide(Wave::Sine, 2400.0f, 1500.0f, 0.025f), 0.0008f, 0.022f);
    Buffer snap = synth::noise(0.01f, 0xC11Cu);
    synth::highPass(snap, 3000.0f);
    synth::normalise(snap, 1.0f);
    synth::applyStrike(snap, 0.0005f, 0.008f);
    synth::mixInto(out, snap, 0, 0.25f);
    return out;
}

/// Four bell notes climbing a major chord, the last one left to ring, with air under it.
Buffer sting() {
    const std::array<float, 4> notes{79.0f, 84.0f, 88.0f, 91.0f}; // G5 C6 E6 G6
    const std::array<float, 4> rings{0.25f, 0.25f, 0.3f, 0.95f};
    const float spacing = 0.075f;
    Buffer out;
    for (std::size_t i = 0; i < notes.size(); ++i)
        synth::mixInto(out, bellNote(synth::noteHz(notes[i]), rings[i]),
                       frames(spacing * static_cast<float>(i)), 0.7f + 0.1f * static_cast<float>(i));
    // A fifth below the last note carries the phrase on a small speaker.
    synth::mixInto(out, bellNote(synth::noteHz(84.0f), 0.8f), frames(spacing * 3.0f), 0.45f);
    Buffer air = synth::noise(0.5f, 0x5713u);
    synth::highPass(air, 4500.0f);
    synth::highPass(air, 4500.0f);
    synth::normalise(air, 1.0f);
    synth::applyEnvelope(air, {.attack = 0.12f, .decay = 0.3f, .sustain = 0.0f, .release = 0.05f}, 0.45f);
    synth::mixInto(out, air, frames(spacing), 0.12f);
    return out;
}

// ---- music --------------------------------------------------------------------------------------

struct Bar {
    std::array<float, 4> pad; ///< close voicing around middle C
    float bass;
    // Picked from by the loop's pattern, whose values must stay within 0 to 3.
    std::array<float, 4> arpeggio;
};

/// Four bars at 80 beats a minute (12 s): Cmaj7, Am7, Fmaj7, G6, back to Cmaj7 at the loop.
Buffer musicLoop() {
    constexpr float kBeat = 60.0f / 80.0f;
    constexpr float kBarSeconds = 4.0f * kBeat;
    static constexpr std::array<Bar, 4> bars{{
        {{55, 59, 60, 64}, 48, {72, 76, 79, 83}},
        {{55, 57, 60, 64}, 45, {69, 72, 76, 79}},
        {{53, 57, 60, 64}, 41, {65, 69, 72, 76}},
        {{55, 59, 62, 64}, 43, {67, 71, 74, 79}},
    }};
    static constexpr std::array<int, 8> pattern{0, 1, 2, 3, 2, 1, 2, 1};
    static constexpr std::array<float, 8> accents{1.0f, 0.7f, 0.8f, 0.75f, 0.9f, 0.7f, 0.8f, 0.6f};

    Buffer stereo(2 * frames(kBarSeconds * static_cast<float>(bars.size())), 0.0f);
    // Each detuned side of the pad on a mono bus of its own, filtered, then panned into the mix:
    // the same sound as one stereo bus at a third less memory while the loop is made.
    for (const float detune : {-0.06f, 0.06f}) {
        Buffer padBus(stereo.size() / 2, 0.0f);
        for (std::size_t b = 0; b < bars.size(); ++b)
            addPadChord(padBus, bars[b].pad, frames(kBarSeconds * static_cast<float>(b)), kBarSeconds, 0.22f,
                        detune);
        padBusFilter(padBus);
        synth::mixPanned(stereo, padBus, 0, 1.0f, detune < 0.0f ? -0.45f : 0.45f, true);
    }
    for (std::size_t b = 0; b < bars.size(); ++b) {
        const Bar& bar = bars[b];
        const float barStart = kBarSeconds * static_cast<float>(b);

        // The bass an octave up from where a large speaker would want it, its overtones carrying
        // the line on a phone.
        const float bassHz = 2.0f * synth::noteHz(bar.bass);
        Buffer bass = sine(bassHz, kBarSeconds + 0.6f);
        synth::mixInto(bass, sine(2.0f * bassHz, kBarSeconds + 0.6f, 0.45f), 0);
        synth::mixInto(bass, sine(3.0f * bassHz, kBarSeconds + 0.6f, 0.18f), 0);
        synth::applyEnvelope(bass, {.attack = 0.03f, .decay = 1.8f, .sustain = 0.3f, .release = 0.6f},
                             kBarSeconds);
        synth::highPass(bass, 160.0f);
        synth::mixPanned(stereo, bass, frames(barStart), 0.14f, 0.0f, true);

        // Light percussion: a hat on every eighth (stronger on the beat), a rim tick on 2 and 4.
        for (int eighth = 0; eighth < 8; ++eighth) {
            const float at = barStart + 0.5f * kBeat * static_cast<float>(eighth);
            const Buffer h = hat(0xA7u + static_cast<std::uint32_t>(eighth), eighth % 2 == 0 ? 0.05f : 0.03f);
            synth::mixPanned(stereo, h, frames(at), eighth % 2 == 0 ? 1.0f : 0.7f, 0.25f, true);
            if (eighth == 2 || eighth == 6) synth::mixPanned(stereo, rim(), frames(at), 0.3f, -0.15f, true);
        }

        for (std::size_t step = 0; step < pattern.size(); ++step) {
            const float at = barStart + 0.5f * kBeat * static_cast<float>(step);
            const Buffer pluck =
                pluckNote(synth::noteHz(bar.arpeggio[static_cast<std::size_t>(pattern[step])]));
            const float pan = step % 2 == 0 ? -0.35f : 0.35f;
            synth::mixPanned(stereo, pluck, frames(at), 0.36f * accents[step], pan, true);
        }
    }
    return stereo; // levelled with the others, from its row of the table
}

// ---- the table -----------------------------------------------------------------------------------

constexpr float kEffect = SoundBank::kEffectPeakDb;
constexpr float kCoin = SoundBank::kCoinPeakDb;
constexpr float kClick = SoundBank::kClickPeakDb;
constexpr SoundManager::SOUND kNoSlot = SoundManager::COUNT;
constexpr float kChimeRoot = 72.0f; // C5, then up a major scale: C D E F G
// The coins at G6, A6, C7; the game-over phrases G E C G, A F D A, E C A E.
constexpr std::array<float, 4> kPhrase1{67, 64, 60, 55};
constexpr std::array<float, 4> kPhrase2{69, 65, 62, 57};
constexpr std::array<float, 4> kPhrase3{64, 60, 57, 52};

// What each sounds like: the chime steps a rising three-note bell, one step higher each; the cut a
// rising wooden tock; the crush a short crumble of rubble; the extra size a rising sparkle; the
// coins bright ticks; the game over a falling phrase; the click a short button click; the music a
// calm stereo loop with light percussion that repeats without a seam.
// clang-format off
constexpr std::array<SoundSpec, 16> kSounds{{
    {"perfect1",  SoundUse::Effect, SoundManager::RIGHT_STEP01, kEffect, [] { return chime(kChimeRoot + 0); }, 1, "perfect"},
    {"perfect2",  SoundUse::Effect, SoundManager::RIGHT_STEP02, kEffect, [] { return chime(kChimeRoot + 2); }},
    {"perfect3",  SoundUse::Effect, SoundManager::RIGHT_STEP03, kEffect, [] { return chime(kChimeRoot + 4); }},
    {"perfect4",  SoundUse::Bank,   kNoSlot,                    kEffect, [] { return chime(kChimeRoot + 5); }},
    {"perfect5",  SoundUse::Bank,   kNoSlot,                    kEffect, [] { return chime(kChimeRoot + 7); }},
    {"coin1",     SoundUse::Coin,   kNoSlot,                    kCoin,   [] { return coinTick(1568.0f); }, 1, "coin"},
    {"coin2",     SoundUse::Coin,   kNoSlot,                    kCoin,   [] { return coinTick(1760.0f); }},
    {"coin3",     SoundUse::Coin,   kNoSlot,                    kCoin,   [] { return coinTick(2093.0f); }},
    {"gameover1", SoundUse::Effect, SoundManager::GAMEOVER01,   kEffect, [] { return fallingPhrase(kPhrase1); }, 1, "gameover"},
    {"gameover2", SoundUse::Effect, SoundManager::GAMEOVER02,   kEffect, [] { return fallingPhrase(kPhrase2); }},
    {"gameover3", SoundUse::Effect, SoundManager::GAMEOVER03,   kEffect, [] { return fallingPhrase(kPhrase3); }},
    {"cut",       SoundUse::Effect, SoundManager::WRONG,        kEffect, cutTock},
    {"crush",     SoundUse::Effect, SoundManager::CRUSH,        kEffect, crush},
    {"extrasize", SoundUse::Effect, SoundManager::EXTRASIZE,    kEffect, extraSize},
    {"click",     SoundUse::Effect, SoundManager::CLICK,        kClick,  click, 1, nullptr, "Click"},
    {"music",     SoundUse::Music,  kNoSlot,                    SoundBank::kMusicPeakDb, musicLoop, 2},
}};
// clang-format on

} // namespace

std::span<const SoundSpec> SoundBank::Sounds() {
    return kSounds;
}

SoundBank::SoundBank() {
    for (const SoundSpec& sound : kSounds) {
        Buffer samples = sound.make();
        synth::normalise(samples, synth::dbToGain(sound.peakDb));
        add(sound.name, engine::AudioClip::create(sound.name, std::move(samples), sound.channels));
        if (sound.alias) add(sound.alias, m_clips.back().second);
    }
}

std::shared_ptr<engine::AudioClip> SoundBank::Sting() {
    // Made on its own, at once: the logo scene plays it before the bank's thread is done.
    Buffer samples = sting();
    synth::normalise(samples, synth::dbToGain(kEffectPeakDb));
    return engine::AudioClip::create("sting", std::move(samples));
}

// A linear search that returns the first match, or null for an unknown name. If a name were added
// twice, the later clip would never be found.
std::shared_ptr<engine::AudioClip> SoundBank::clip(std::string_view name) const {
    for (const auto& [key, clip] : m_clips)
        if (key == name) return clip;
    return nullptr;
}

// Lists names in the order they were added, aliases included, so one clip can appear under several
// names.
std::vector<std::string> SoundBank::names() const {
    std::vector<std::string> out;
    out.reserve(m_clips.size());
    for (const auto& entry : m_clips)
        out.push_back(entry.first);
    return out;
}

void SoundBank::add(const std::string& name, std::shared_ptr<engine::AudioClip> clip) {
    m_clips.emplace_back(name, std::move(clip));
}

} // namespace PW
