// A sound emitter: plays one clip at a time (looping or not) plus any number of overlapping one-shots.
#pragma once

#include "engine/audio/AudioClip.h"
#include "engine/audio/AudioDevice.h"

#include <chrono>
#include <cstdint>
#include <memory>

namespace engine {

/// Plays through AudioDevice::current(), looked up on every call, so a source works (silently)
/// before a device exists and never dangles after one closes.
///
/// - volume, mute and the one-shots' volume follow at once, also while playing; mute and volume 0
///   keep the clip running, so turning sound back on resumes mid-track.
/// - pitch is the playback speed (2 = an octave up and twice as fast), kept in
///   AudioClip::kMinPitch..kMaxPitch; like the loop flag and the clip, it takes effect at the
///   next play().
/// - one-shots use the source's volume, mute and pitch at the time they start; stop() and pause()
///   act on them too, and destroying the source ends them.
/// - isPlaying() is about the clip started by play() only, and is false while paused.
class AudioSource {
public:
    AudioSource();
    ~AudioSource();
    AudioSource(const AudioSource&) = delete;
    AudioSource& operator=(const AudioSource&) = delete;

    /// A different clip stops the one playing.
    void setClip(std::shared_ptr<AudioClip> clip);
    const std::shared_ptr<AudioClip>& clip() const { return m_clip; }

    void setVolume(float volume);
    float volume() const { return m_volume; }
    void setPitch(float pitch);
    float pitch() const { return m_pitch; }
    void setLoop(bool loop) { m_loop = loop; }
    bool loop() const { return m_loop; }
    void setMute(bool mute);
    bool mute() const { return m_mute; }

    /// Starts the clip from its beginning (restarting it if it plays already).
    void play();
    /// Plays `clip` once over whatever this source plays, at volume × volumeScale.
    void playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale = 1.0f);
    void stop();
    void pause();
    void unPause();

    bool isPlaying() const;
    bool isPaused() const;
    /// Position in the clip in seconds (0 when not playing), measured on the wall clock since
    /// play(), so it is close but not sample-exact.
    float time() const;

private:
    using Clock = std::chrono::steady_clock;

    float gain() const { return m_mute ? 0.0f : m_volume; }
    AudioDevice* liveDevice() const;
    void applyGain();

    std::uint64_t m_id;
    std::shared_ptr<AudioClip> m_clip;
    float m_volume = 1.0f;
    float m_pitch = 1.0f;
    bool m_loop = false;
    bool m_mute = false;

    AudioVoice m_voice;
    float m_playPitch = 1.0f;
    bool m_playLooping = false;
    Clock::time_point m_startedAt{};
    Clock::time_point m_pausedAt{};
    Clock::duration m_pausedFor{};
};

} // namespace engine
