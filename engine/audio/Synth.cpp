// Synthesis toolkit: the sample loops behind the oscillators, envelopes, filters and mixers.
#include "engine/audio/Synth.h"

#include "engine/runtime/Log.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <numbers>

namespace engine::synth {
namespace {

// Builds sounds as float buffers: tone and noise produce samples, envelopes and filters reshape
// them in place, the mixers add them into larger buffers, and encodeWav turns the result into
// 16-bit PCM. The helpers in the unnamed namespace hold the per-sample maths, with phase counted
// in cycles from 0 to 1, and the public functions choose among them and set their starting values.
// Nothing mutable is kept between calls, so equal arguments give equal samples. Levels are not
// limited before encoding, so a mix may pass 1 and be brought back by normalise first.
constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Steepness of the exponential decay and release curves: about two thirds of the fall happens in the
// first fifth of the segment, which sounds like a natural ring-out.
constexpr float kCurveSteepness = 5.0f;

/// 1 at x = 0 down to exactly 0 at x = 1, exponentially.
float fallCurve(float x) {
    if (x <= 0.0f) return 1.0f;
    if (x >= 1.0f) return 0.0f;
    // Subtracting the tail and dividing by 1 - tail stretches the exponential so it lands on 0
    // instead of stopping near 0.0067. At x = 0.5 the result is (0.0821 - 0.0067) / 0.9933, about
    // 0.076.
    static const float tail = std::exp(-kCurveSteepness);
    return (std::exp(-kCurveSteepness * x) - tail) / (1.0f - tail);
}

/// The envelope as if the note were held forever.
float heldLevel(const Adsr& env, float t) {
    if (t < 0.0f) return 0.0f;
    if (t < env.attack) return t / env.attack;
    const float sinceDecay = t - std::max(env.attack, 0.0f);
    // Tested before the division below; without a decay the level goes straight to sustain once
    // the attack is over.
    if (env.decay <= 0.0f) return env.sustain;
    return env.sustain + (1.0f - env.sustain) * fallCurve(sinceDecay / env.decay);
}

/// Smooths the jump of a waveform that steps at phase 0 (polyBLEP residual).
double polyBlep(double t, double dt) {
    if (dt <= 0.0) return 0.0;
    // Just after the jump the residual runs from -1 at t = 0 to 0 at t = dt; just before it, the
    // branch below runs from 0 up to 1. Elsewhere it is 0, so one sample on each side of the step
    // is altered.
    if (t < dt) {
        t /= dt;
        return t + t - t * t - 1.0;
    }
    if (t > 1.0 - dt) {
        t = (t - 1.0) / dt;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

/// phase modulo 1; a truncating cast rather than floor(), which is a library call on baseline x86-64.
double wrapPhase(double phase) {
    const double wrapped = phase - static_cast<double>(static_cast<long long>(phase));
    // The cast truncates towards zero, so a negative phase leaves a negative remainder: -0.25
    // stays -0.25 here and becomes 0.75.
    return wrapped < 0.0 ? wrapped + 1.0 : wrapped;
}

float onePoleCoefficient(float cutoffHz, int rate) {
    // Keeps the coefficient strictly between 0 and 1, so the filter stays stable for cutoffs of
    // zero or above half the rate. At 44100 Hz, a 1000 Hz cutoff gives about 0.133.
    const float nyquistSafe = std::clamp(cutoffHz, 1.0f, 0.49f * static_cast<float>(rate));
    return 1.0f - std::exp(static_cast<float>(-kTwoPi) * nyquistSafe / static_cast<float>(rate));
}

/// y += a (x - y) per channel; the high-pass keeps what the low-pass removes.
void onePole(std::span<float> samples, float a, int channels, bool periodic, bool keepHighs) {
    assert(channels >= 1);
    const auto stride = static_cast<std::size_t>(channels);
    for (std::size_t c = 0; c < stride; ++c) {
        float y = 0.0f;
        // A first pass that writes nothing: it runs the filter over the loop just to find the
        // state at its end. It has to come before the pass below, which overwrites its input.
        if (periodic)
            for (std::size_t i = c; i < samples.size(); i += stride)
                y += a * (samples[i] - y);
        for (std::size_t i = c; i < samples.size(); i += stride) {
            y += a * (samples[i] - y);
            samples[i] = keepHighs ? samples[i] - y : y;
        }
    }
}

// Cubic through p1 at t = 0 and p2 at t = 1, with p0 and p3 shaping the slopes. It can overshoot
// its inputs: 0, 1, 1, 0 at t = 0.5 gives 1.125.
float catmullRom(float p0, float p1, float p2, float p3, float t) {
    const float a = -0.5f * p0 + 1.5f * p1 - 1.5f * p2 + 0.5f * p3;
    const float b = p0 - 2.5f * p1 + 2.0f * p2 - 0.5f * p3;
    const float c = -0.5f * p0 + 0.5f * p2;
    return ((a * t + b) * t + c) * t + p1;
}

/// sin(2 pi t) for t in 0..1: folded onto a quarter turn, then an odd polynomial (error below 1e-7),
/// several times cheaper than std::sin and far below what 16-bit output can show.
inline float sineAt(double t) {
    double u = t - 0.5; // sin(2 pi t) = -sin(2 pi u)
    // sin(pi - x) = sin(x) lets the outer quarters fold inwards, keeping the polynomial where it
    // is accurate. For t = 0.1, u goes from -0.4 to -0.1, and the negated result is sin(36
    // degrees), about 0.588.
    if (u > 0.25)
        u = 0.5 - u;
    else if (u < -0.25)
        u = -0.5 - u;
    const double x = kTwoPi * u;
    const double x2 = x * x;
    const double poly =
        x * (1.0 + x2 * (-1.0 / 6 + x2 * (1.0 / 120 + x2 * (-1.0 / 5040 +
                                                            x2 * (1.0 / 362880 + x2 * (-1.0 / 39916800))))));
    return static_cast<float>(-poly);
}

/// Starts at 0 and rises, like the sine.
inline float triangleAt(double t) {
    // The quarter-cycle shift moves the zero crossing to the start: t = 0 gives 0, 0.25 gives 1,
    // 0.5 gives 0 and 0.75 gives -1.
    double shifted = t + 0.25;
    if (shifted >= 1.0) shifted -= 1.0;
    return static_cast<float>(1.0 - 4.0 * std::abs(shifted - 0.5));
}

// Two jumps need smoothing: the rise at phase 0 and the fall at 0.5, which the half-cycle shift
// brings to phase 0 for a second residual of opposite sign. At either jump the value is 0, midway
// between the levels.
inline float squareAt(double t, double dt) {
    double half = t + 0.5;
    if (half >= 1.0) half -= 1.0;
    return static_cast<float>((t < 0.5 ? 1.0 : -1.0) + polyBlep(t, dt) - polyBlep(half, dt));
}

inline float sawAt(double t, double dt) {
    // The ramp ends near 1 and restarts at -1; subtracting the residual pulls both sides to 0
    // where they meet.
    return static_cast<float>(2.0 * t - 1.0 - polyBlep(t, dt));
}

/// A phase accumulator with an exponential glide and an optional vibrato.
struct Sweep {
    // Phase advance in cycles per sample. The fields are filled by position in tone, so their
    // order matters.
    double step;
    double glidePerSample;
    double phase;
    double vibratoStep;
    double vibratoOctaves;
    float amplitude;

    // Works on local copies of the step and phase, so rendering again from the same Sweep gives
    // the same samples. The shape also receives the current step, which sets the width of the
    // polyBLEP smoothing.
    template <class Shape> void render(std::span<float> out, Shape shape) const {
        double s = step;
        double p = phase;
        double vibratoPhase = 0.0;
        for (float& sample : out) {
            double thisStep = s;
            if (vibratoStep > 0.0) {
                // Bends this sample's step and leaves s alone, so the wobble swings around the
                // glide without accumulating. A depth of 50 cents is 1/24 octave, a peak factor of
                // about 1.029.
                thisStep *= std::exp2(vibratoOctaves * sineAt(vibratoPhase));
                vibratoPhase += vibratoStep;
                if (vibratoPhase >= 1.0) vibratoPhase -= 1.0;
            }
            sample = amplitude * shape(p, thisStep);
            p += thisStep;
            // One subtraction is enough as long as a step stays below a whole cycle, that is, the
            // frequency stays below the sample rate.
            if (p >= 1.0) p -= 1.0;
            s *= glidePerSample;
        }
    }
};

/// A sine of constant frequency by the two-term recurrence sin(x + w) = 2 cos(w) sin(x) - sin(x - w):
/// one multiply-add per sample instead of a sin() call, and exact enough in double over minutes.
void steadySine(std::span<float> out, double phaseStep, double startPhase, float amplitude) {
    const double w = kTwoPi * phaseStep;
    const double k = 2.0 * std::cos(w);
    // The recurrence needs two past values, so it is seeded with the sine one step before the
    // start. With a quarter-cycle step from phase 0, k is 0 and the values run 0, 1, 0, -1.
    double previous = std::sin(kTwoPi * startPhase - w);
    double currentValue = std::sin(kTwoPi * startPhase);
    for (float& s : out) {
        s = amplitude * static_cast<float>(currentValue);
        const double next = k * currentValue - previous;
        previous = currentValue;
        currentValue = next;
    }
}

} // namespace

std::size_t frameCount(float seconds, int rate) {
    // Written as a negated comparison so that NaN gives 0 frames too, along with zero and negative
    // lengths.
    if (!(seconds > 0.0f)) return 0;
    return static_cast<std::size_t>(std::lround(static_cast<double>(seconds) * rate));
}

float noteHz(float midiNote) {
    // Twelve semitones double the frequency: note 81 gives 880 Hz and note 60 about 261.6 Hz.
    return 440.0f * std::exp2((midiNote - 69.0f) / 12.0f);
}

float dbToGain(float db) {
    // Dividing by 20 makes this an amplitude gain, not a power ratio: -6 dB gives about 0.501 and
    // 20 dB gives 10.
    return std::pow(10.0f, db / 20.0f);
}

float waveSample(Wave wave, double phase, double phaseStep) {
    const double t = wrapPhase(phase);
    switch (wave) {
    case Wave::Sine:
        return sineAt(t);
    case Wave::Triangle:
        return triangleAt(t);
    case Wave::Square:
        return squareAt(t, phaseStep);
    case Wave::Saw:
        return sawAt(t, phaseStep);
    }
    return 0.0f;
}

Buffer tone(const Tone& params, int rate) {
    const std::size_t n = frameCount(params.seconds, rate);
    Buffer out(n);
    // The buffer is already zero-filled, so returning it here gives silence of the requested
    // length.
    if (n == 0 || !(params.startHz > 0.0f)) return out;
    const double endHz = params.endHz > 0.0f ? params.endHz : params.startHz;
    const bool vibrato = params.vibratoHz > 0.0f && params.vibratoCents != 0.0f;
    // The recurrence holds for one fixed frequency, so a glide or vibrato must take the Sweep
    // path. Both frequencies come from floats widened exactly to double, which makes the equality
    // test dependable.
    if (params.wave == Wave::Sine && endHz == params.startHz && !vibrato) {
        steadySine(out, static_cast<double>(params.startHz) / rate, params.startPhase, params.amplitude);
        return out;
    }
    // The start phase is wrapped because render expects it within one cycle. Gliding from 440 to
    // 880 Hz passes about 622 Hz halfway, the geometric mean.
    const Sweep sweep{params.startHz / static_cast<double>(rate),
                      // A constant ratio per sample makes the glide exponential without a pow() per sample.
                      std::pow(endHz / params.startHz, 1.0 / static_cast<double>(n)),
                      wrapPhase(params.startPhase),
                      vibrato ? params.vibratoHz / static_cast<double>(rate) : 0.0,
                      params.vibratoCents / 1200.0, params.amplitude};
    // The waveform is chosen once per buffer, outside the sample loop. Sine and triangle have no
    // jump to smooth, so their lambdas drop the step.
    switch (params.wave) {
    case Wave::Sine:
        sweep.render(out, [](double t, double) { return sineAt(t); });
        break;
    case Wave::Triangle:
        sweep.render(out, [](double t, double) { return triangleAt(t); });
        break;
    case Wave::Square:
        sweep.render(out, squareAt);
        break;
    case Wave::Saw:
        sweep.render(out, sawAt);
        break;
    }
    return out;
}

Buffer noise(float seconds, std::uint32_t seed, float amplitude, int rate) {
    Buffer out(frameCount(seconds, rate));
    // Zero would stay zero through the shifts and xors. Seed 0 therefore gives the same noise as
    // the constant used in its place.
    std::uint32_t state = seed ? seed : 0x9E3779B9u; // xorshift must not start at 0
    for (float& s : out) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Maps the 32-bit state to 0..2 and then to -1..1 before scaling.
        s = amplitude * (static_cast<float>(state) / 2147483648.0f - 1.0f);
    }
    return out;
}

float envelopeLevel(const Adsr& env, float t, float releaseAt) {
    if (t < 0.0f) return 0.0f;
    if (t < releaseAt) return heldLevel(env, t);
    // Release falls from the level actually reached: with a 0.1 s attack and a release at 0.05 s
    // it starts from 0.5, not from sustain.
    const float start = heldLevel(env, releaseAt);
    if (env.release <= 0.0f) return 0.0f;
    return start * fallCurve((t - releaseAt) / env.release);
}

void applyEnvelope(std::span<float> samples, const Adsr& env, float releaseAt, int rate) {
    // Same curve as envelopeLevel, but the exponentials advance by one multiply per sample.
    const double dt = 1.0 / rate;
    const double tail = std::exp(-static_cast<double>(kCurveSteepness));
    const std::size_t n = samples.size();
    // First frame at or after time t, kept within the buffer (also for a release "never").
    const auto frameAt = [&](double t) {
        // The clamp comes before the cast because converting an infinite or oversized double to an
        // integer is undefined.
        return static_cast<std::size_t>(std::clamp(std::ceil(t * rate), 0.0, static_cast<double>(n)));
    };
    const std::size_t releaseFrame = frameAt(releaseAt);
    std::size_t i = 0;
    // The index i carries on through the loops below, each starting where the last one stopped. A
    // zero attack fails the test at once, so the division is not reached.
    for (; i < releaseFrame && static_cast<double>(i) * dt < env.attack; ++i)
        samples[i] *= static_cast<float>(static_cast<double>(i) * dt / env.attack);
    const double attackEnd = std::max(env.attack, 0.0f);
    if (env.decay > 0.0f) {
        const std::size_t decayEnd = std::min(releaseFrame, frameAt(attackEnd + env.decay));
        // Seeded from the time of frame i, since a segment rarely begins exactly on a frame: a
        // 0.005 s attack at 44100 Hz ends near frame 220.5, so decay begins at frame 221, half a
        // frame in.
        double fall = std::exp(-kCurveSteepness * (static_cast<double>(i) * dt - attackEnd) / env.decay);
        const double perSample = std::exp(-kCurveSteepness * dt / env.decay);
        // Scaled so the level is 1 when fall is 1 and exactly sustain when fall reaches tail.
        const double swing = (1.0 - env.sustain) / (1.0 - tail);
        for (; i < decayEnd; ++i, fall *= perSample)
            samples[i] *= static_cast<float>(env.sustain + swing * (fall - tail));
        for (; i < releaseFrame; ++i)
            samples[i] *= env.sustain;
    } else {
        for (; i < releaseFrame; ++i)
            samples[i] *= env.sustain;
    }
    // The release lies at or past the end of the buffer, so nothing is left to fade.
    if (i >= n) return;
    const double start = heldLevel(env, releaseAt);
    if (env.release <= 0.0f) {
        std::fill(samples.begin() + static_cast<std::ptrdiff_t>(i), samples.end(), 0.0f);
        return;
    }
    const std::size_t releaseEnd = frameAt(static_cast<double>(releaseAt) + env.release);
    double fall = std::exp(-kCurveSteepness * (static_cast<double>(i) * dt - releaseAt) / env.release);
    const double perSample = std::exp(-kCurveSteepness * dt / env.release);
    const double swing = start / (1.0 - tail);
    for (; i < releaseEnd; ++i, fall *= perSample)
        samples[i] *= static_cast<float>(swing * (fall - tail));
    // Past the release end the product would go below zero as fall drops under tail, so the rest
    // is set to 0.
    std::fill(samples.begin() + static_cast<std::ptrdiff_t>(i), samples.end(), 0.0f);
}

void applyStrike(std::span<float> samples, float attack, float decay, int rate) {
    const Adsr env{attack, decay, 0.0f, 0.0f};
    // Release is placed where the decay ends and has zero length, so the frames after the strike
    // are cleared.
    applyEnvelope(samples, env, attack + decay, rate);
}

void lowPass(std::span<float> samples, float cutoffHz, int channels, bool periodic, int rate) {
    onePole(samples, onePoleCoefficient(cutoffHz, rate), channels, periodic, false);
}

void highPass(std::span<float> samples, float cutoffHz, int channels, bool periodic, int rate) {
    // Uses the same coefficient as lowPass, so for one input and cutoff the two outputs add up to
    // the original, apart from rounding.
    onePole(samples, onePoleCoefficient(cutoffHz, rate), channels, periodic, true);
}

void scale(std::span<float> samples, float gain) {
    for (float& s : samples)
        s *= gain;
}

void mixInto(Buffer& dst, std::span<const float> src, std::size_t offset, float gain) {
    // Growing may reallocate dst, so src must not view dst's own storage. The offset counts
    // samples, so in a stereo buffer one frame is 2.
    if (dst.size() < offset + src.size()) dst.resize(offset + src.size(), 0.0f);
    for (std::size_t i = 0; i < src.size(); ++i)
        dst[offset + i] += gain * src[i];
}

void mixPanned(Buffer& stereo, std::span<const float> mono, std::size_t frameOffset, float gain, float pan,
               bool wrap) {
    // Maps pan -1..1 to an angle of 0 to a quarter turn. The squares of cosine and sine add up to
    // 1, so power stays constant; the centre gives each side about 0.707.
    const float angle = (std::clamp(pan, -1.0f, 1.0f) + 1.0f) * static_cast<float>(std::numbers::pi / 4.0);
    const float left = gain * std::cos(angle);
    const float right = gain * std::sin(angle);
    if (!wrap && stereo.size() < 2 * (frameOffset + mono.size()))
        stereo.resize(2 * (frameOffset + mono.size()), 0.0f);
    const std::size_t frames = stereo.size() / 2;
    // An empty stereo buffer with wrap set would otherwise lead to a modulo by zero.
    if (frames == 0) return;
    std::size_t frame = frameOffset % frames;
    for (float s : mono) {
        stereo[2 * frame] += left * s;
        stereo[2 * frame + 1] += right * s;
        // A mono buffer longer than the loop goes round again and adds onto what it has already
        // written.
        if (++frame == frames) frame = 0;
    }
}

float peak(std::span<const float> samples) {
    float p = 0.0f;
    for (float s : samples)
        p = std::max(p, std::abs(s));
    return p;
}

float rms(std::span<const float> samples) {
    if (samples.empty()) return 0.0f;
    // Summed in double so that small squares are not lost against a large running total in a long
    // buffer.
    double sum = 0.0;
    for (float s : samples)
        sum += static_cast<double>(s) * s;
    return static_cast<float>(std::sqrt(sum / static_cast<double>(samples.size())));
}

void normalise(std::span<float> samples, float targetPeak) {
    const float p = peak(samples);
    // Avoids dividing by zero. Otherwise a peak of 0.25 with a target of 0.9 gives a gain of 3.6.
    if (p <= 0.0f) return;
    scale(samples, targetPeak / p);
}

Buffer resample(std::span<const float> samples, int channels, double step, bool periodic) {
    Buffer out;
    resampleInto(samples, channels, step, periodic, out);
    return out;
}

void resampleInto(std::span<const float> samples, int channels, double step, bool periodic, Buffer& out) {
    assert(channels >= 1 && step > 0.0);
    const std::size_t ch = static_cast<std::size_t>(channels);
    const std::size_t inFrames = samples.size() / ch;
    // Clearing keeps the capacity for reuse. The input must not view this same buffer, as its
    // contents are replaced.
    out.clear();
    if (inFrames == 0) return;
    // At least one frame comes out of a non-empty input, however large the step. 100 frames at
    // step 1.5 give 67.
    const auto outFrames = std::max<std::size_t>(
        1, static_cast<std::size_t>(std::llround(static_cast<double>(inFrames) / step)));
    out.resize(outFrames * ch);
    const auto n = static_cast<std::ptrdiff_t>(inFrames);
    // Outside the buffer a one-shot is silent; a loop continues from its other end.
    auto at = [&](std::ptrdiff_t frame, std::size_t c) -> float {
        // The remainder of a negative number is negative in C++, hence the second modulo: with n =
        // 100, frame -1 becomes 99.
        if (periodic)
            frame = ((frame % n) + n) % n;
        else if (frame < 0 || frame >= n)
            return 0.0f;
        return samples[static_cast<std::size_t>(frame) * ch + c];
    };
    for (std::size_t j = 0; j < outFrames; ++j) {
        // Computed from j instead of accumulated, so rounding errors do not build up along the
        // buffer.
        const double x = static_cast<double>(j) * step;
        const auto i = static_cast<std::ptrdiff_t>(std::floor(x));
        const auto t = static_cast<float>(x - static_cast<double>(i));
        for (std::size_t c = 0; c < ch; ++c)
            out[j * ch + c] = catmullRom(at(i - 1, c), at(i, c), at(i + 1, c), at(i + 2, c), t);
    }
}

std::vector<std::uint8_t> encodeWav(std::span<const float> samples, int channels, int rate) {
    const auto dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
    const auto blockAlign = static_cast<std::uint32_t>(channels * 2);
    // The header takes 44 bytes: 12 for RIFF and WAVE, 24 for the format chunk and 8 for the data
    // chunk's tag and size.
    std::vector<std::uint8_t> out(44 + dataBytes);
    std::size_t at = 0;
    // Writes the low byte first, as WAV requires, whatever the byte order of the machine.
    auto put = [&](std::uint32_t value, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out[at++] = static_cast<std::uint8_t>(value >> (8 * i));
    };
    auto tag = [&](const char(&text)[5]) {
        for (int i = 0; i < 4; ++i)
            out[at++] = static_cast<std::uint8_t>(text[i]);
    };
    tag("RIFF");
    // The RIFF size leaves out its own tag and size field, 8 bytes, so the 44-byte header counts
    // as 36.
    put(36 + dataBytes, 4);
    tag("WAVE");
    tag("fmt ");
    put(16, 4);
    put(1, 2); // integer PCM
    put(static_cast<std::uint32_t>(channels), 2);
    put(static_cast<std::uint32_t>(rate), 4);
    put(static_cast<std::uint32_t>(rate) * blockAlign, 4);
    put(blockAlign, 2);
    put(16, 2);
    tag("data");
    put(dataBytes, 4);
    for (float s : samples) {
        // NaN and infinities become silence, because clamping does not remove NaN and lround has
        // no defined result for it.
        const float clean = std::isfinite(s) ? std::clamp(s, -1.0f, 1.0f) : 0.0f;
        // Scaling by 32767 on both sides keeps the range symmetric. Going through int16 and uint16
        // preserves the two's complement bits: -1.0 becomes -32767, stored as 0x8001.
        put(static_cast<std::uint16_t>(static_cast<std::int16_t>(std::lround(clean * 32767.0f))), 2);
    }
    return out;
}

bool writeWav(const std::string& path, std::span<const float> samples, int channels, int rate) {
    const std::vector<std::uint8_t> bytes = encodeWav(samples, channels, rate);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    bool ok = file && std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    // Buffered data may not reach the disk until fclose, so its failure also counts as a failed
    // write.
    if (file && std::fclose(file) != 0) ok = false;
    if (!ok) Log::warning("audio: cannot write " + path);
    return ok;
}

} // namespace engine::synth
