// The sound output: opens SDL's audio device, owns the mixer channels, or runs silent.
#pragma once

#include "engine/audio/AudioChunk.h"
#include "engine/audio/AudioClip.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

class ChannelMixer;
class MasterLimiter;

/// A sound the device started on one mixer channel. It stays valid until the channel is given to
/// another sound; every operation on a stale voice does nothing.
struct AudioVoice {
    int channel = -1;
    std::uint64_t serial = 0;
    explicit operator bool() const { return serial != 0; }
};

/// One device per process (SDL plays one). When SDL cannot open a sound device (no sound
/// card, a failing driver) the device logs a warning and stays silent: every call remains valid
/// and does nothing, so the game runs unchanged without sound.
///
/// Sounds are mixed with 6 dB of headroom and the sum is limited below full scale, so many sounds
/// at once are turned down together rather than clipped (MasterLimiter).
///
/// The mixer channels are split in two: the first `sourceChannels` are lent to audio sources, one
/// each while it plays its clip; the rest serve one-shots, which take any free one and, when all
/// are busy, replace the oldest.
class AudioDevice {
public:
    struct Options {
        int frequency = 44100;
        int channels = 2;
        int bufferFrames = 512; ///< about 12 ms at 44.1 kHz: a tap is heard at once
        /// On SDL's dummy driver, which plays to nowhere, at most this buffer (0: bufferFrames).
        /// Closing a device waits two buffers' time for them to drain; a headless game keeps that
        /// wait short with kSilentBufferFrames.
        int silentBufferFrames = 0;
        int sourceChannels = 32;
        int oneShotChannels = 32;
    };

    /// A buffer for the dummy driver (Options::silentBufferFrames): about 3 ms.
    static constexpr int kSilentBufferFrames = 128;

    AudioDevice();
    explicit AudioDevice(const Options& options);
    ~AudioDevice();
    AudioDevice(const AudioDevice&) = delete;
    AudioDevice& operator=(const AudioDevice&) = delete;

    /// The device sources play through: the first one constructed and still alive (open or
    /// silent), or nullptr.
    static AudioDevice* current();

    bool isOpen() const { return m_open; }
    const AudioFormat& format() const { return m_format; }
    /// The buffer the device was opened with (0 while it is not open).
    int bufferFrames() const { return m_bufferFrames; }

    /// Scales every sound, 0..1.
    void setMasterVolume(float volume);
    float masterVolume() const { return m_masterVolume; }

    /// Holds every sound, e.g. while the app is in the background; resume() lets them go on where
    /// they were. Sounds started meanwhile wait too. A sound its source paused stays paused.
    void suspend();
    void resume();
    bool suspended() const { return m_suspended; }

    void stopAll();
    /// Channels currently producing or holding a sound (paused ones count).
    int busyChannels() const;

    /// Called on the audio thread with every finished buffer of the mix, exactly as the device
    /// plays it (interleaved signed 16-bit); for tests and meters. One at a time; null removes it,
    /// and once removed it is never called again.
    using MixListener = void (*)(void* context, const std::int16_t* samples, std::size_t count);
    void setMixListener(MixListener listener, void* context);

    /// Builds the clip's mixer copy now, so the first play of a long clip does not convert it.
    void preload(AudioClip& clip, float pitch = 1.0f, bool looping = false);

    // Voices, for AudioSource. `owner` ties one-shots to the source that started them.
    AudioVoice playOnSourceChannel(const AudioChunk* chunk, bool loop, float gain, std::uint64_t owner,
                                   AudioVoice reuse);
    AudioVoice playOneShot(const AudioChunk* chunk, float gain, float volumeScale, std::uint64_t owner);
    bool isActive(AudioVoice voice) const;
    bool isHeld(AudioVoice voice) const;
    void stop(AudioVoice voice);
    void hold(AudioVoice voice);
    void release(AudioVoice voice);
    void setGain(AudioVoice voice, float gain);
    /// The one-shots an owner started: stop, hold, release, or set their gain (times each one's scale).
    void stopOneShots(std::uint64_t owner);
    void holdOneShots(std::uint64_t owner, bool held);
    void setOneShotGain(std::uint64_t owner, float gain);

    // For clips: a mixer copy being freed must not be playing.
    static void haltChunk(const AudioChunk* chunk);
    static bool isChunkPlaying(const AudioChunk* chunk);

private:
    struct Channel {
        std::uint64_t serial = 0;
        std::uint64_t owner = 0;
        float volumeScale = 1.0f;
        bool heldBySource = false;
    };

    static int chosenBufferFrames(const Options& options);
    bool open(const Options& options);
    bool matches(AudioVoice voice) const;
    AudioVoice start(int channel, const AudioChunk* chunk, bool loop, float gain, std::uint64_t owner,
                     float volumeScale);
    int freeSourceChannel() const;
    int freeOneShotChannel();
    void applyHold(int channel);

    bool m_open = false;
    bool m_sdlAudioStarted = false;
    std::uint32_t m_sdlDevice = 0;
    bool m_suspended = false;
    bool m_warnedNoSourceChannel = false;
    float m_masterVolume = 1.0f;
    int m_sourceChannels = 0;
    int m_bufferFrames = 0;
    AudioFormat m_format;
    std::vector<Channel> m_channels;
    std::unique_ptr<ChannelMixer> m_mixer;    ///< the channels' sounds, mixed on the audio thread
    std::unique_ptr<MasterLimiter> m_limiter; ///< the mix's last stage, on the audio thread
    std::mutex m_listenerLock;                ///< the audio thread holds it while calling back
    MixListener m_listener = nullptr;
    void* m_listenerContext = nullptr;

    /// SDL's callback for every buffer (audio thread): the channels, the limiter, then the listener.
    static void fillBuffer(void* device, std::uint8_t* stream, int bytes);
};

} // namespace engine
