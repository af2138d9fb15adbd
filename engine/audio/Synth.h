// Small synthesis toolkit: oscillators, envelopes, filters and mixing on float sample buffers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

/// Every function here is pure or works in place on the buffer it is given; none touches the audio
/// device, so sounds can be built and checked without one. Buffers hold samples in -1..1; stereo
/// buffers interleave left and right.
namespace engine::synth {

inline constexpr int kSampleRate = 44100;

using Buffer = std::vector<float>;

enum class Wave { Sine, Triangle, Square, Saw };

/// Number of frames that `seconds` last at `rate` (rounded to the nearest frame, never negative).
std::size_t frameCount(float seconds, int rate = kSampleRate);

/// The frequency of a MIDI note number (69 = A4 = 440 Hz); fractions detune.
float noteHz(float midiNote);

float dbToGain(float db);

/// One sample of `wave` at `phase` (in cycles, wrapped to 0..1). `phaseStep` is the phase advance
/// per sample (frequency / rate); square and saw use it to round off their jumps (polyBLEP), which
/// keeps their upper harmonics from folding back as audible aliasing.
float waveSample(Wave wave, double phase, double phaseStep);

struct Tone {
    Wave wave = Wave::Sine;
    float startHz = 440.0f;
    float endHz = 0.0f; ///< frequency at the end of the glide; 0 keeps startHz
    float seconds = 0.5f;
    float amplitude = 1.0f;
    float startPhase = 0.0f; ///< in cycles
    float vibratoHz = 0.0f;  ///< rate of a gentle pitch wobble; 0 for none
    float vibratoCents = 0.0f;
};

/// A mono tone; the glide from startHz to endHz is exponential, so it sounds even across octaves.
/// A start frequency of 0 or less gives silence.
Buffer tone(const Tone& params, int rate = kSampleRate);

/// Uniform white noise in -amplitude..amplitude, the same for the same seed.
Buffer noise(float seconds, std::uint32_t seed, float amplitude = 1.0f, int rate = kSampleRate);

/// Attack rises linearly from 0 to 1, decay falls to `sustain`, the level holds until the note is
/// released, then release falls to 0. Decay and release follow an exponential curve that lands
/// exactly on its target, which sounds natural and leaves no step at the end.
struct Adsr {
    float attack = 0.005f;
    float decay = 0.1f;
    float sustain = 0.7f;
    float release = 0.2f;
};

/// Envelope level at time `t` for a note released at `releaseAt` seconds. A release that comes
/// during attack or decay starts from the level reached so far.
float envelopeLevel(const Adsr& env, float t, float releaseAt);

/// Multiplies a mono buffer by the envelope (frames past the release end become 0).
void applyEnvelope(std::span<float> samples, const Adsr& env, float releaseAt, int rate = kSampleRate);

/// A percussive envelope (attack, then a decay to silence over `decay` seconds, no sustain).
void applyStrike(std::span<float> samples, float attack, float decay, int rate = kSampleRate);

/// One-pole filters, in place, per channel of an interleaved buffer. With `periodic` the buffer is
/// one turn of a loop: the filter starts in the state it reaches at the end, so the seam stays smooth.
void lowPass(std::span<float> samples, float cutoffHz, int channels = 1, bool periodic = false,
             int rate = kSampleRate);
void highPass(std::span<float> samples, float cutoffHz, int channels = 1, bool periodic = false,
              int rate = kSampleRate);

void scale(std::span<float> samples, float gain);

/// Adds `src` times `gain` into `dst` starting at sample `offset`, growing `dst` as needed.
void mixInto(Buffer& dst, std::span<const float> src, std::size_t offset, float gain = 1.0f);

/// Adds a mono buffer into an interleaved stereo buffer at frame `frameOffset`, panned with equal
/// power (pan -1 left .. +1 right). With `wrap` the part past the end continues at the start, so
/// a loop rendered this way plays on seamlessly; without it `dst` grows.
void mixPanned(Buffer& stereo, std::span<const float> mono, std::size_t frameOffset, float gain, float pan,
               bool wrap);

float peak(std::span<const float> samples);
float rms(std::span<const float> samples);

/// Scales so the largest magnitude equals `targetPeak`; a silent buffer stays silent.
void normalise(std::span<float> samples, float targetPeak);

/// Plays the interleaved buffer `step` times faster (step 2 = an octave up, half as long), with
/// cubic interpolation. The result has round(frames / step) frames. With `periodic` the buffer is
/// treated as one turn of a loop, so the interpolation across the end reads from the start.
Buffer resample(std::span<const float> samples, int channels, double step, bool periodic);
/// The same into `out`, whose room is reused (nothing is allocated once it is large enough).
void resampleInto(std::span<const float> samples, int channels, double step, bool periodic, Buffer& out);

/// A 16-bit PCM WAV file image of the interleaved buffer.
std::vector<std::uint8_t> encodeWav(std::span<const float> samples, int channels, int rate = kSampleRate);

/// Writes encodeWav to `path`; false (and a warning in the log) when the file cannot be written.
bool writeWav(const std::string& path, std::span<const float> samples, int channels, int rate = kSampleRate);

} // namespace engine::synth
