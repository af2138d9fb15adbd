// The mix of the sound channels: each plays a chunk at its volume; all are summed into the buffer.
#pragma once

#include "engine/audio/AudioChunk.h"

#include <cstdint>
#include <mutex>
#include <vector>

namespace engine {

/// Numbered channels, each playing one chunk once or in a loop, at its own volume times the
/// master volume (0..kMaxVolume each). mix() fills a device buffer: silence, then every playing,
/// unpaused channel in channel order, each added with SDL's own mixing (scaled, then saturated at
/// 16 bits). A channel keeps its volume from one sound to the next.
///
/// mix() runs on the audio thread; the rest is called from the main thread. Every call takes the
/// mixer's lock, so a buffer is mixed either wholly before or wholly after a change.
class ChannelMixer {
public:
    static constexpr int kMaxVolume = 128;

    explicit ChannelMixer(int channels);
    ChannelMixer(const ChannelMixer&) = delete;
    ChannelMixer& operator=(const ChannelMixer&) = delete;

    int channels() const { return static_cast<int>(m_channels.size()); }

    /// Starts `chunk` from its beginning on `channel`, unpaused. False for an empty chunk or a
    /// channel out of range (nothing changes).
    bool play(int channel, const AudioChunk* chunk, bool loop);
    void halt(int channel);
    void haltAll();
    /// A channel that is not playing ignores both.
    void pause(int channel);
    void resume(int channel);
    void pauseAll();

    /// Playing or holding a sound (a paused channel counts).
    bool playing(int channel) const;
    int playingCount() const;
    /// The chunk the channel was last given (also after it ended), or nullptr.
    const AudioChunk* chunk(int channel) const;
    /// The first channel in [first, last) that is not playing, or -1.
    int firstIdle(int first, int last) const;
    /// The channel in [first, last) whose sound started longest ago, or -1 if none plays.
    int oldest(int first, int last) const;

    void setVolume(int channel, int volume);
    void setMasterVolume(int volume);

    /// Fills `stream` (`bytes` long, interleaved signed 16-bit in native byte order) with the mix
    /// and moves every channel on by what it played.
    void mix(std::uint8_t* stream, int bytes);

private:
    struct Channel {
        const AudioChunk* chunk = nullptr;
        const std::uint8_t* next = nullptr; ///< the next sample to play
        std::uint32_t left = 0;             ///< bytes from `next` to the end of the chunk
        bool looping = false;
        bool paused = false;
        int volume = kMaxVolume;
        std::uint64_t startedAt = 0; ///< play() count when it started: the order of age
    };

    bool valid(int channel) const { return channel >= 0 && channel < channels(); }
    static bool isPlaying(const Channel& c) { return c.left > 0 || c.looping; }
    void mixChannel(Channel& c, std::uint8_t* stream, std::uint32_t bytes) const;
    /// Mixes `bytes` of mono samples into `stream`, each on `spread` interleaved channels.
    static void mixSpread(std::uint8_t* stream, const std::uint8_t* samples, std::uint32_t bytes,
                          std::uint32_t spread, int volume);

    mutable std::mutex m_lock;
    std::vector<Channel> m_channels;
    int m_masterVolume = kMaxVolume;
    std::uint64_t m_plays = 0;
};

} // namespace engine
