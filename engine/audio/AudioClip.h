// A sound as 16-bit samples, with the device-format copies the mixer plays cached per speed.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/audio/AudioChunk.h"

namespace engine {

/// What the opened mixer plays: signed 16-bit frames at this rate and channel count.
struct AudioFormat {
    int sampleRate = 44100;
    int channels = 2;
    bool operator==(const AudioFormat&) const = default;
};

/// Clips are shared: sources and sound tables hold them by shared_ptr, and a clip outlives every
/// sound playing it because freeing one of its mixer copies first halts the channels playing it.
/// A clip keeps its samples as the signed 16-bit PCM the mixer plays (half the memory of floats,
/// and nothing audible is lost); played at its own speed in its own layout, the mixer reads them
/// in place. Main thread only, like the rest of the audio API.
class AudioClip {
public:
    static constexpr int kSampleRate = 44100;
    /// Copies of the clip at different playback speeds kept at once (least recently used goes).
    static constexpr std::size_t kMaxCachedSpeeds = 8;
    static constexpr float kMinPitch = 0.25f;
    static constexpr float kMaxPitch = 4.0f;

    /// `samples` interleaved, `channels` 1 or 2, at `sampleRate`.
    AudioClip(std::string name, std::vector<float> samples, int channels = 1, int sampleRate = kSampleRate);
    ~AudioClip();
    AudioClip(const AudioClip&) = delete;
    AudioClip& operator=(const AudioClip&) = delete;

    static std::shared_ptr<AudioClip> create(std::string name, std::vector<float> samples, int channels = 1,
                                             int sampleRate = kSampleRate);

    /// Reads a WAV file (any PCM or float layout SDL understands; more than two channels are mixed
    /// down to stereo). Returns nullptr and logs a warning for a missing or malformed file.
    static std::shared_ptr<AudioClip> loadWav(const std::string& path);
    static std::shared_ptr<AudioClip> loadWavMemory(std::span<const std::uint8_t> bytes, std::string name);

    const std::string& name() const { return m_name; }
    int channels() const { return m_channels; }
    int sampleRate() const { return m_sampleRate; }
    std::size_t frames() const { return m_pcm.size() / static_cast<std::size_t>(m_channels); }
    /// Length in seconds at normal speed.
    float length() const { return static_cast<float>(frames()) / static_cast<float>(m_sampleRate); }
    /// The interleaved samples as floats in -1..1: a copy made for the asking.
    std::vector<float> samples() const;
    std::span<const std::int16_t> pcm() const { return m_pcm; }

    /// The clip converted to `format` and played `pitch` times faster (clamped to kMinPitch..kMaxPitch,
    /// rounded to 0.1 %), built on first use and cached. With `looping` the conversion treats the
    /// clip as a loop so its seam stays smooth. nullptr for an empty clip.
    const AudioChunk* chunk(float pitch, const AudioFormat& format, bool looping);

    std::size_t cachedChunks() const { return m_cache.size(); }

    /// Drops the cached copies (halting any sound playing them).
    void clearCache();

private:
    struct CachedChunk;

    /// Converts the clip into `into` (halting what plays it), reusing its room and the scratch buffers.
    void build(CachedChunk& into, int pitchKey, const AudioFormat& format, bool looping);
    /// The copy to make over for a new speed once the cache is full.
    CachedChunk& victim();

    std::string m_name;
    std::vector<std::int16_t> m_pcm;
    int m_channels;
    int m_sampleRate;
    std::vector<std::unique_ptr<CachedChunk>> m_cache;
    std::uint64_t m_useCounter = 0;
    // A conversion's float samples, before and after resampling; kept so a new speed reuses them.
    std::vector<float> m_source, m_resampled;
};

} // namespace engine
