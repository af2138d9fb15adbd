// Audio clips: sample storage, WAV reading and the per-speed cache of mixer-format copies.
#include "engine/audio/AudioClip.h"

#include "engine/audio/AudioDevice.h"
#include "engine/audio/Synth.h"
#include "engine/runtime/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cassert>
#include <climits>
#include <cmath>
#include <cstring>

namespace engine {

struct AudioClip::CachedChunk {
    int pitchKey = 0;
    AudioFormat format;
    bool looping = false;
    std::vector<std::int16_t> pcm;
    AudioChunk chunk{};
    std::uint64_t lastUse = 0;

    // The body runs before pcm is freed, so the channels are halted while the samples they read
    // still exist.
    ~CachedChunk() { AudioDevice::haltChunk(&chunk); }
};

namespace {

// Speeds are kept as whole thousandths so that cache keys compare exactly.
constexpr int kPitchKeyScale = 1000;
// Rates outside this range are no real recording; a rate of a few hertz would also turn into an
// enormous mixer copy.
constexpr int kMinWavRate = 4000;
constexpr int kMaxWavRate = 384000;

// A speed of 1.2344 gives key 1234, and 10 is clamped to 4 and gives 4000. NaN and infinity count
// as normal speed, key 1000.
int pitchKey(float pitch) {
    const float clamped =
        std::isfinite(pitch) ? std::clamp(pitch, AudioClip::kMinPitch, AudioClip::kMaxPitch) : 1.0f;
    return static_cast<int>(std::lround(clamped * kPitchKeyScale));
}

std::int16_t toPcm(float s) {
    // This has to come before the clamp, which lets NaN through to lround, where the result is
    // unspecified.
    if (!std::isfinite(s)) return 0;
    // The same factor is used in both directions, so -1 becomes -32767 and -32768 is never
    // produced here.
    return static_cast<std::int16_t>(std::lround(std::clamp(s, -1.0f, 1.0f) * 32767.0f));
}

float fromPcm(std::int16_t s) {
    return static_cast<float>(s) / 32767.0f;
}

/// Which input channel feeds output channel `out`; -1 for the average of a stereo input, -2 for silence.
int channelSource(int out, int inChannels, int outChannels) {
    // Mono feeds every output channel. Stereo on six outputs fills channels 0 and 1 and leaves 2
    // to 5 silent.
    if (inChannels == 1) return 0;
    if (outChannels == 1) return -1;
    return out < inChannels ? out : -2;
}

// Built byte by byte, so neither the host's byte order nor the pointer's alignment matters: bytes
// 1, 2, 0, 0 read as 513.
std::uint32_t readLe32(const std::uint8_t* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

void writeLe32(std::uint8_t* p, std::uint32_t v) {
    for (int i = 0; i < 4; ++i)
        p[i] = static_cast<std::uint8_t>(v >> (8 * i));
}

/// SDL allocates what a chunk header claims before it reads, so a tiny file claiming 4 GB would
/// ask for 4 GB. Cut every claimed size down to the bytes actually there; false if it is not RIFF WAVE.
bool clampChunkSizes(std::vector<std::uint8_t>& wav) {
    if (wav.size() < 12 || std::memcmp(wav.data(), "RIFF", 4) != 0 ||
        std::memcmp(wav.data() + 8, "WAVE", 4) != 0)
        return false;
    // `at` must not lie past the end, or the subtraction wraps. The 12-byte minimum covers the
    // call with 8, and the loop condition covers the others.
    const auto fits = [&](std::size_t at) {
        return static_cast<std::uint32_t>(std::min<std::size_t>(wav.size() - at, UINT32_MAX));
    };
    writeLe32(wav.data() + 4, std::min(readLe32(wav.data() + 4), fits(8)));
    std::size_t at = 12;
    while (at + 8 <= wav.size()) {
        const std::uint32_t length = std::min(readLe32(wav.data() + at + 4), fits(at + 8));
        writeLe32(wav.data() + at + 4, length);
        // Chunks are padded to an even length that their size leaves out: a length of 5 moves on
        // by 8 + 5 + 1 = 14 bytes. Even an empty chunk moves on by 8, so the loop ends.
        at += 8 + static_cast<std::size_t>(length) + (length & 1u);
    }
    return true;
}

} // namespace

AudioClip::AudioClip(std::string name, std::vector<float> samples, int channels, int sampleRate)
    : m_name(std::move(name)), m_channels(channels), m_sampleRate(sampleRate) {
    assert((channels == 1 || channels == 2) && "an audio clip is mono or stereo");
    assert(sampleRate > 0);
    samples.resize(samples.size() - samples.size() % static_cast<std::size_t>(m_channels));
    m_pcm.resize(samples.size());
    std::transform(samples.begin(), samples.end(), m_pcm.begin(), toPcm);
    m_cache.reserve(kMaxCachedSpeeds); // a new speed never grows the list in the middle of play
}

std::vector<float> AudioClip::samples() const {
    std::vector<float> out(m_pcm.size());
    std::transform(m_pcm.begin(), m_pcm.end(), out.begin(), fromPcm);
    return out;
}

// m_cache is declared after m_pcm and is therefore destroyed first, so chunks that point straight
// into m_pcm are halted before it goes. The destructor is defined here because CachedChunk is
// incomplete in the header.
AudioClip::~AudioClip() = default;

std::shared_ptr<AudioClip> AudioClip::create(std::string name, std::vector<float> samples, int channels,
                                             int sampleRate) {
    return std::make_shared<AudioClip>(std::move(name), std::move(samples), channels, sampleRate);
}

std::shared_ptr<AudioClip> AudioClip::loadWav(const std::string& path) {
    SDL_RWops* file = SDL_RWFromFile(path.c_str(), "rb");
    if (!file) {
        Log::warning("audio: cannot open " + path);
        return nullptr;
    }
    const Sint64 size = SDL_RWsize(file);
    // SDL reports an unknown size as a negative number; that and an empty file leave the buffer
    // empty, which counts as a failed read below.
    std::vector<std::uint8_t> bytes(size > 0 ? static_cast<std::size_t>(size) : 0);
    const bool read = !bytes.empty() && SDL_RWread(file, bytes.data(), 1, bytes.size()) == bytes.size();
    SDL_RWclose(file);
    if (!read) {
        Log::warning("audio: cannot read " + path);
        return nullptr;
    }
    return loadWavMemory(bytes, path);
}

std::shared_ptr<AudioClip> AudioClip::loadWavMemory(std::span<const std::uint8_t> bytes, std::string name) {
    // A private copy, because clampChunkSizes() rewrites the size fields in place.
    std::vector<std::uint8_t> wav(bytes.begin(), bytes.end());
    // The size limit is there because SDL takes the length of a memory stream as an int.
    if (wav.size() > static_cast<std::size_t>(INT_MAX) || !clampChunkSizes(wav)) {
        Log::warning("audio: not a WAV file: " + name);
        return nullptr;
    }
    SDL_AudioSpec wavFormat{};
    Uint8* pcm = nullptr;
    Uint32 pcmBytes = 0;
    SDL_RWops* stream = SDL_RWFromConstMem(wav.data(), static_cast<int>(wav.size()));
    // The argument 1 makes SDL close the stream, on failure too, so it is not closed here.
    if (!stream || !SDL_LoadWAV_RW(stream, 1, &wavFormat, &pcm, &pcmBytes)) {
        Log::warning("audio: not a WAV file: " + name + " (" + SDL_GetError() + ")");
        return nullptr;
    }
    const int channels = std::min<int>(wavFormat.channels, 2);
    SDL_AudioCVT cvt;
    // Gives 0 when the data already has the wanted layout, 1 when a conversion is needed and a
    // negative number when there is none. The rate is the same on both sides, so only sample
    // format and channel count change.
    const int built = SDL_BuildAudioCVT(&cvt, wavFormat.format, wavFormat.channels, wavFormat.freq,
                                        AUDIO_F32SYS, static_cast<Uint8>(channels), wavFormat.freq);
    // SDL converts in place and may need len_mult times the input size on the way. Bounding
    // pcmBytes keeps that product within an int.
    if (built < 0 || wavFormat.freq < kMinWavRate || wavFormat.freq > kMaxWavRate ||
        pcmBytes > static_cast<Uint32>(INT_MAX / std::max(cvt.len_mult, 1))) {
        SDL_FreeWAV(pcm);
        Log::warning("audio: unsupported WAV layout: " + name);
        return nullptr;
    }
    std::vector<std::uint8_t> work(static_cast<std::size_t>(pcmBytes) *
                                   static_cast<std::size_t>(std::max(cvt.len_mult, 1)));
    if (pcmBytes > 0) std::memcpy(work.data(), pcm, pcmBytes);
    SDL_FreeWAV(pcm);
    cvt.buf = work.data();
    cvt.len = static_cast<int>(pcmBytes);
    if (built > 0 && SDL_ConvertAudio(&cvt) < 0) {
        Log::warning("audio: cannot convert WAV: " + name);
        return nullptr;
    }
    // len_cvt is only filled in by a conversion; without one the loaded bytes are already the
    // floats wanted.
    const std::size_t converted = built > 0 ? static_cast<std::size_t>(cvt.len_cvt) : pcmBytes;
    std::vector<float> samples(converted / sizeof(float));
    if (!samples.empty()) std::memcpy(samples.data(), work.data(), samples.size() * sizeof(float));
    return create(std::move(name), std::move(samples), channels, wavFormat.freq);
}

const AudioChunk* AudioClip::chunk(float pitch, const AudioFormat& format, bool looping) {
    if (m_pcm.empty() || format.sampleRate <= 0 || format.channels <= 0) return nullptr;
    const int key = pitchKey(pitch);
    for (auto& cached : m_cache) {
        if (cached->pitchKey == key && cached->format == format && cached->looping == looping) {
            cached->lastUse = ++m_useCounter;
            return &cached->chunk;
        }
    }
    // Once the cache is full a new speed is made over an old copy, in the room that copy had: a sound
    // played at a random pitch stops allocating once its speeds have been heard.
    CachedChunk* into = nullptr;
    if (m_cache.size() < kMaxCachedSpeeds) {
        m_cache.push_back(std::make_unique<CachedChunk>());
        into = m_cache.back().get();
    } else {
        into = &victim();
    }
    build(*into, key, format, looping);
    into->lastUse = ++m_useCounter;
    return &into->chunk;
}

void AudioClip::clearCache() {
    m_cache.clear();
}

void AudioClip::build(CachedChunk& into, int key, const AudioFormat& format, bool looping) {
    AudioDevice::haltChunk(&into.chunk);
    into.pitchKey = key;
    into.format = format;
    into.looping = looping;
    into.chunk = {};

    // One pass resamples for both the playback speed and the device rate.
    const double step = static_cast<double>(m_sampleRate) * key / kPitchKeyScale / format.sampleRate;
    const bool monoOnStereo = m_channels == 1 && format.channels == 2;
    if (step == 1.0 && (m_channels == format.channels || monoOnStereo)) {
        // Already what the device plays, or a mono sound the mixer puts on both sides as it plays:
        // the mixer reads the clip's own samples.
        into.pcm.clear();
        into.chunk.bytes = reinterpret_cast<const std::uint8_t*>(m_pcm.data());
        into.chunk.size = static_cast<std::uint32_t>(m_pcm.size() * sizeof(std::int16_t));
        into.chunk.spread = monoOnStereo ? 2 : 1;
        return;
    }
    m_source.resize(m_pcm.size());
    std::transform(m_pcm.begin(), m_pcm.end(), m_source.begin(), fromPcm);
    const std::vector<float>* source = &m_source;
    if (step != 1.0) {
        synth::resampleInto(m_source, m_channels, step, looping, m_resampled);
        source = &m_resampled;
    }

    const std::size_t inCh = static_cast<std::size_t>(m_channels);
    const std::size_t outCh = static_cast<std::size_t>(format.channels);
    const std::size_t frames = source->size() / inCh;
    into.pcm.resize(frames * outCh);
    for (std::size_t c = 0; c < outCh; ++c) {
        const int from = channelSource(static_cast<int>(c), m_channels, format.channels);
        for (std::size_t f = 0; f < frames; ++f) {
            float s = 0.0f;
            if (from >= 0)
                s = (*source)[f * inCh + static_cast<std::size_t>(from)];
            else if (from == -1)
                s = 0.5f * ((*source)[f * inCh] + (*source)[f * inCh + 1]);
            into.pcm[f * outCh + c] = toPcm(s);
        }
    }
    into.chunk.bytes = reinterpret_cast<const std::uint8_t*>(into.pcm.data());
    into.chunk.size = static_cast<std::uint32_t>(into.pcm.size() * sizeof(std::int16_t));
}

AudioClip::CachedChunk& AudioClip::victim() {
    // Prefer a copy nobody is hearing; cutting a sound short is the last resort.
    auto victim = m_cache.end();
    for (bool allowPlaying : {false, true}) {
        for (auto it = m_cache.begin(); it != m_cache.end(); ++it) {
            if (!allowPlaying && AudioDevice::isChunkPlaying(&(*it)->chunk)) continue;
            if (victim == m_cache.end() || (*it)->lastUse < (*victim)->lastUse) victim = it;
        }
        if (victim != m_cache.end()) break;
    }
    return **victim;
}

} // namespace engine
