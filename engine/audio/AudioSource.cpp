// Audio sources: clip playback, one-shots, volume, mute, pause and the position estimate.
#include "engine/audio/AudioSource.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace engine {
namespace {

// Keeps what one source wants (clip, volume, pitch, loop, mute) and passes it to the current
// device, asked for anew in each call. The clip is followed through a voice, while one-shots are
// reached by the source's id alone; ids start at 1 because the device takes owner 0 as none.
// play() records the pitch, loop flag and start time, from which time() later works out the
// position without asking the mixer.
std::atomic<std::uint64_t> g_nextSourceId{1};

} // namespace

AudioSource::AudioSource() : m_id(g_nextSourceId.fetch_add(1, std::memory_order_relaxed)) {}

AudioSource::~AudioSource() {
    stop();
}

// A missing device and a silent one both give nullptr, so callers need one test.
AudioDevice* AudioSource::liveDevice() const {
    AudioDevice* device = AudioDevice::current();
    return device && device->isOpen() ? device : nullptr;
}

// Setting the same clip again leaves it playing. One-shots are not stopped by a change of clip.
void AudioSource::setClip(std::shared_ptr<AudioClip> clip) {
    if (clip == m_clip) return;
    if (AudioDevice* device = liveDevice()) device->stop(m_voice);
    m_voice = {};
    m_clip = std::move(clip);
}

// NaN or infinity silences the source, whereas setPitch ignores such values and keeps the old
// pitch.
void AudioSource::setVolume(float volume) {
    const float clean = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (clean == m_volume) return;
    m_volume = clean;
    applyGain();
}

void AudioSource::setPitch(float pitch) {
    if (std::isfinite(pitch)) m_pitch = std::clamp(pitch, AudioClip::kMinPitch, AudioClip::kMaxPitch);
}

void AudioSource::setMute(bool mute) {
    if (mute == m_mute) return;
    m_mute = mute;
    applyGain();
}

void AudioSource::play() {
    AudioDevice* device = liveDevice();
    if (!device || !m_clip) return;
    const AudioChunk* chunk = m_clip->chunk(m_pitch, device->format(), m_loop);
    // The old voice goes along so a restart takes over the same channel; if no channel is free the
    // result is an empty voice.
    m_voice = device->playOnSourceChannel(chunk, m_loop, gain(), m_id, m_voice);
    // Copied because setPitch and setLoop may change the members while this sound plays on
    // unchanged.
    m_playPitch = m_pitch;
    m_playLooping = m_loop;
    m_startedAt = Clock::now();
    m_pausedFor = {};
}

void AudioSource::playOneShot(const std::shared_ptr<AudioClip>& clip, float volumeScale) {
    AudioDevice* device = liveDevice();
    if (!device || !clip) return;
    // The scale may exceed 1: volume 0.5 with scale 1.6 plays at 0.8. Only the product is capped.
    const float scaleClean = std::isfinite(volumeScale) ? std::max(volumeScale, 0.0f) : 0.0f;
    const AudioChunk* chunk = clip->chunk(m_pitch, device->format(), false);
    device->playOneShot(chunk, gain(), scaleClean, m_id);
}

void AudioSource::stop() {
    if (AudioDevice* device = liveDevice()) {
        device->stop(m_voice);
        device->stopOneShots(m_id);
    }
    m_voice = {};
}

void AudioSource::pause() {
    AudioDevice* device = liveDevice();
    if (!device) return;
    // A second pause() must not move m_pausedAt, or the time already spent paused would count as
    // played.
    if (device->isActive(m_voice) && !device->isHeld(m_voice)) {
        device->hold(m_voice);
        m_pausedAt = Clock::now();
    }
    device->holdOneShots(m_id, true);
}

void AudioSource::unPause() {
    AudioDevice* device = liveDevice();
    if (!device) return;
    // Only a held voice has a valid m_pausedAt to measure from.
    if (device->isHeld(m_voice)) {
        device->release(m_voice);
        m_pausedFor += Clock::now() - m_pausedAt;
    }
    device->holdOneShots(m_id, false);
}

bool AudioSource::isPlaying() const {
    const AudioDevice* device = liveDevice();
    return device && device->isActive(m_voice) && !device->isHeld(m_voice);
}

bool AudioSource::isPaused() const {
    const AudioDevice* device = liveDevice();
    return device && device->isHeld(m_voice);
}

// While paused, the clock is read as of m_pausedAt, since the current pause is not yet in
// m_pausedFor. Started 10 s ago, paused for 2 s and at pitch 1.5, the position is 8 × 1.5 = 12 s;
// a 5 s clip reports 2 s when looping and 5 s otherwise.
float AudioSource::time() const {
    const AudioDevice* device = liveDevice();
    if (!device || !device->isActive(m_voice) || !m_clip) return 0.0f;
    const Clock::time_point until = device->isHeld(m_voice) ? m_pausedAt : Clock::now();
    const double elapsed = std::chrono::duration<double>(until - m_startedAt - m_pausedFor).count();
    const double length = m_clip->length();
    const double position = std::max(elapsed, 0.0) * m_playPitch;
    if (length <= 0.0) return 0.0f;
    return static_cast<float>(m_playLooping ? std::fmod(position, length) : std::min(position, length));
}

void AudioSource::applyGain() {
    AudioDevice* device = liveDevice();
    if (!device) return;
    device->setGain(m_voice, gain());
    device->setOneShotGain(m_id, gain());
}

} // namespace engine
