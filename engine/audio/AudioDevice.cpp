// The sound output over SDL's audio device: device opening, the channel table and the voice operations.
#include "engine/audio/AudioDevice.h"

#include "engine/audio/ChannelMixer.h"
#include "engine/audio/MasterLimiter.h"
#include "engine/runtime/Log.h"

#include <SDL.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <string_view>

namespace engine {
namespace {

// Connects SDL's audio callback to the mixer and turns voice handles into mixer calls. Starting a
// sound writes a fresh serial into the channel's table entry and returns it in the voice; later
// voice calls act only while the two serials agree, so a handle to a replaced sound does nothing.
// The audio thread enters through fillBuffer alone and never touches the channel table, which
// therefore has no lock. Whether a channel is paused follows from two flags, the device-wide
// suspend and the source's own hold, which applyHold combines. The first device constructed is the
// current one, even if it failed to open.
AudioDevice* g_current = nullptr;
// Voice serials are unique for the whole process, so a voice from a closed device never matches.
std::atomic<std::uint64_t> g_nextSerial{1};

// Maps a gain to the mixer's integer scale, rounding to the nearest step. Gains above 1 are cut to
// 1, and NaN or infinity becomes silence, because converting those to an integer would give no
// usable volume.
int mixerVolume(float gain) {
    const float clean = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
    return static_cast<int>(std::lround(clean * ChannelMixer::kMaxVolume));
}

} // namespace

// Runs on the audio thread. The order matters: the mixer overwrites the buffer, the limiter then
// works on it in place, and the listener comes last so it sees the final samples.
void AudioDevice::fillBuffer(void* device, std::uint8_t* stream, int bytes) {
    auto& d = *static_cast<AudioDevice*>(device);
    d.m_mixer->mix(stream, bytes);
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    // Counts single samples, not frames: 512 stereo frames are 2048 bytes, so 1024 samples.
    const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    d.m_limiter->process(samples, count);
    // Held during the callback, so setMixListener waits for a running one and the old context can
    // be freed once it returns. The listener itself must not call setMixListener, as this mutex is
    // not recursive.
    const std::lock_guard<std::mutex> lock(d.m_listenerLock);
    if (d.m_listener) d.m_listener(d.m_listenerContext, samples, count);
}

AudioDevice::AudioDevice() : AudioDevice(Options{}) {}

AudioDevice::AudioDevice(const Options& options) {
    if (g_current) {
        Log::warning("audio: a device is open already; this one stays silent");
        return;
    }
    // Set before opening, so a device that fails to open still counts as the current one and keeps
    // later ones silent.
    g_current = this;
    m_open = open(options);
}

// The mixer and limiter are members and are destroyed after this body, so the device has to be
// closed here, while the callback can still use them.
AudioDevice::~AudioDevice() {
    // Closing waits for the audio thread, so nothing is mixed after this.
    if (m_open) SDL_CloseAudioDevice(m_sdlDevice);
    // Also needed when the subsystem started but the device did not open: SDL counts these calls,
    // and each init needs its quit.
    if (m_sdlAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (g_current == this) g_current = nullptr;
}

AudioDevice* AudioDevice::current() {
    return g_current;
}

// Must run after SDL_InitSubSystem, since there is no current driver before it. On the dummy
// driver 512 frames with a silent limit of 128 gives 128, while a bufferFrames of 64 stays 64.
int AudioDevice::chosenBufferFrames(const Options& options) {
    // SDL's audio thread sleeps two buffers' time after the device is closed, to let them drain;
    // a driver that plays to nowhere drains nothing, and a short buffer keeps that sleep short.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (options.silentBufferFrames > 0 && driver && std::string_view(driver) == "dummy")
        return std::min(options.bufferFrames, options.silentBufferFrames);
    return options.bufferFrames;
}

// Every failure returns false and leaves m_open unset, which the other methods test before they
// touch the mixer.
bool AudioDevice::open(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("audio: no sound device (") + SDL_GetError() + "), running silent");
        return false;
    }
    m_sdlAudioStarted = true;
    const int frequency = options.frequency;
    const int channels = options.channels;
    m_sourceChannels = std::max(options.sourceChannels, 0);
    // At least one one-shot channel always exists, so playOneShot has something to replace. The
    // defaults give 32 + 32 = 64, with one-shots on channels 32 to 63.
    const int total = m_sourceChannels + std::max(options.oneShotChannels, 1);
    // Ready before the device: its thread may ask for the first buffer at once.
    m_mixer = std::make_unique<ChannelMixer>(total);
    // Mixed with headroom, brought back up and held below full scale by the limiter.
    m_limiter = std::make_unique<MasterLimiter>(frequency, channels);
    // The limiter's makeup gain is divided out here and in setMasterVolume; the two must agree.
    // With a makeup of 2, a master volume of 1 would be mixed at half scale.
    m_mixer->setMasterVolume(mixerVolume(m_masterVolume / m_limiter->makeup()));

    // No format changes allowed: SDL converts to the hardware, and our chunks are built for exactly this.
    const int buffer = chosenBufferFrames(options);
    SDL_AudioSpec wanted{};
    wanted.freq = frequency;
    wanted.format = AUDIO_S16SYS;
    wanted.channels = static_cast<Uint8>(std::clamp(channels, 1, 8));
    wanted.samples = static_cast<Uint16>(std::clamp(buffer, 1, 32768));
    wanted.callback = &AudioDevice::fillBuffer;
    wanted.userdata = this;
    SDL_AudioSpec obtained{};
    m_sdlDevice = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (m_sdlDevice == 0) {
        Log::warning(std::string("audio: cannot open the sound device (") + SDL_GetError() +
                     "), running silent");
        return false;
    }
    m_format = {frequency, channels};
    m_bufferFrames = buffer;
    m_channels.assign(static_cast<std::size_t>(total), Channel{});
    // SDL opens a device paused; playback begins here, once the format and the channel table are
    // in place.
    SDL_PauseAudioDevice(m_sdlDevice, 0);
    Log::info("audio: " + std::to_string(frequency) + " Hz, " + std::to_string(channels) + " channels, " +
              std::to_string(total) + " mixer channels");
    return true;
}

void AudioDevice::setMixListener(MixListener listener, void* context) {
    const std::lock_guard<std::mutex> lock(m_listenerLock);
    m_listener = listener;
    m_listenerContext = context;
}

// The volume is remembered even on a silent device, where the mixer and limiter may not exist.
void AudioDevice::setMasterVolume(float volume) {
    m_masterVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (m_open) m_mixer->setMasterVolume(mixerVolume(m_masterVolume / m_limiter->makeup()));
}

// Only channels playing now are paused here; a sound started later is paused by start() through
// applyHold.
void AudioDevice::suspend() {
    if (m_suspended) return;
    m_suspended = true;
    if (m_open) m_mixer->pauseAll();
}

void AudioDevice::resume() {
    if (!m_suspended) return;
    m_suspended = false;
    if (!m_open) return;
    for (std::size_t i = 0; i < m_channels.size(); ++i)
        if (!m_channels[i].heldBySource) m_mixer->resume(static_cast<int>(i));
}

// Clearing the entries sets their serials to 0, so every voice handed out before goes stale.
void AudioDevice::stopAll() {
    if (!m_open) return;
    m_mixer->haltAll();
    std::fill(m_channels.begin(), m_channels.end(), Channel{});
}

int AudioDevice::busyChannels() const {
    return m_open ? m_mixer->playingCount() : 0;
}

// The returned chunk is dropped on purpose: the call is made for the copy it leaves in the clip's
// cache. Pitch and looping should be those of the later play.
void AudioDevice::preload(AudioClip& clip, float pitch, bool looping) {
    if (m_open) clip.chunk(pitch, m_format, looping);
}

AudioVoice AudioDevice::playOnSourceChannel(const AudioChunk* chunk, bool loop, float gain,
                                            std::uint64_t owner, AudioVoice reuse) {
    // A null chunk is what an empty clip yields; the caller gets an empty voice.
    if (!m_open || !chunk) return {};
    // A source keeps its channel between plays as long as nobody else has taken it.
    int channel = matches(reuse) ? reuse.channel : freeSourceChannel();
    if (channel < 0) {
        // Once per shortage: a caller retrying every frame must not flood the log.
        if (!m_warnedNoSourceChannel)
            Log::warning("audio: every source channel is busy; a sound was dropped");
        m_warnedNoSourceChannel = true;
        return {};
    }
    // A successful start ends the shortage, so the next one is logged again.
    m_warnedNoSourceChannel = false;
    return start(channel, chunk, loop, gain, owner, 1.0f);
}

AudioVoice AudioDevice::playOneShot(const AudioChunk* chunk, float gain, float volumeScale,
                                    std::uint64_t owner) {
    if (!m_open || !chunk) return {};
    const int channel = freeOneShotChannel();
    if (channel < 0) return {};
    // The scale is passed on separately so setOneShotGain can apply it again: gain 0.5 with scale
    // 0.8 plays at 0.4, and raising the gain to 1 later gives 0.8.
    return start(channel, chunk, false, gain * volumeScale, owner, volumeScale);
}

// A finished sound keeps its serial in the table until the channel is reused, so matching alone
// does not mean it is still playing.
bool AudioDevice::isActive(AudioVoice voice) const {
    return matches(voice) && m_mixer->playing(voice.channel);
}

bool AudioDevice::isHeld(AudioVoice voice) const {
    return isActive(voice) && m_channels[static_cast<std::size_t>(voice.channel)].heldBySource;
}

// Works on a finished voice too. Clearing the entry makes all copies of the voice stale, so it can
// no longer claim its channel through `reuse`.
void AudioDevice::stop(AudioVoice voice) {
    if (!matches(voice)) return;
    m_mixer->halt(voice.channel);
    m_channels[static_cast<std::size_t>(voice.channel)] = Channel{};
}

void AudioDevice::hold(AudioVoice voice) {
    if (!isActive(voice)) return;
    m_channels[static_cast<std::size_t>(voice.channel)].heldBySource = true;
    applyHold(voice.channel);
}

void AudioDevice::release(AudioVoice voice) {
    if (!isActive(voice)) return;
    m_channels[static_cast<std::size_t>(voice.channel)].heldBySource = false;
    applyHold(voice.channel);
}

void AudioDevice::setGain(AudioVoice voice, float gain) {
    if (matches(voice)) m_mixer->setVolume(voice.channel, mixerVolume(gain));
}

// Owner 0 marks cleared entries and is refused. The scan starts after the source channels, so the
// clip the same owner plays there goes on.
void AudioDevice::stopOneShots(std::uint64_t owner) {
    if (!m_open || owner == 0) return;
    for (std::size_t i = static_cast<std::size_t>(m_sourceChannels); i < m_channels.size(); ++i) {
        if (m_channels[i].owner != owner) continue;
        m_mixer->halt(static_cast<int>(i));
        m_channels[i] = Channel{};
    }
}

void AudioDevice::holdOneShots(std::uint64_t owner, bool held) {
    if (!m_open || owner == 0) return;
    for (std::size_t i = static_cast<std::size_t>(m_sourceChannels); i < m_channels.size(); ++i) {
        // Finished one-shots keep their owner in the table, so the mixer is asked too.
        if (m_channels[i].owner != owner || !m_mixer->playing(static_cast<int>(i))) continue;
        m_channels[i].heldBySource = held;
        applyHold(static_cast<int>(i));
    }
}

void AudioDevice::setOneShotGain(std::uint64_t owner, float gain) {
    if (!m_open || owner == 0) return;
    for (std::size_t i = static_cast<std::size_t>(m_sourceChannels); i < m_channels.size(); ++i)
        if (m_channels[i].owner == owner && m_mixer->playing(static_cast<int>(i)))
            m_mixer->setVolume(static_cast<int>(i), mixerVolume(gain * m_channels[i].volumeScale));
}

// Static because clips know no device. Each halt takes the mixer's lock, so after the return the
// audio thread no longer reads the chunk and it can be freed.
void AudioDevice::haltChunk(const AudioChunk* chunk) {
    if (!g_current || !g_current->m_open || !chunk) return;
    for (int i = 0; i < static_cast<int>(g_current->m_channels.size()); ++i)
        if (g_current->m_mixer->chunk(i) == chunk) g_current->m_mixer->halt(i);
}

bool AudioDevice::isChunkPlaying(const AudioChunk* chunk) {
    if (!g_current || !g_current->m_open || !chunk) return false;
    for (int i = 0; i < static_cast<int>(g_current->m_channels.size()); ++i)
        if (g_current->m_mixer->chunk(i) == chunk && g_current->m_mixer->playing(i)) return true;
    return false;
}

// The test for m_open comes first and protects the callers that go on to use m_mixer. Serial 0 is
// refused because cleared entries hold it.
bool AudioDevice::matches(AudioVoice voice) const {
    return m_open && voice.serial != 0 && voice.channel >= 0 &&
           voice.channel < static_cast<int>(m_channels.size()) &&
           m_channels[static_cast<std::size_t>(voice.channel)].serial == voice.serial;
}

AudioVoice AudioDevice::start(int channel, const AudioChunk* chunk, bool loop, float gain,
                              std::uint64_t owner, float volumeScale) {
    // Set before play() so the first mixed buffer already has the new volume, not the one left by
    // the channel's previous sound.
    m_mixer->setVolume(channel, mixerVolume(gain));
    if (!m_mixer->play(channel, chunk, loop)) {
        Log::warning("audio: cannot play an empty sound");
        m_channels[static_cast<std::size_t>(channel)] = Channel{};
        return {};
    }
    const AudioVoice voice{channel, g_nextSerial.fetch_add(1, std::memory_order_relaxed)};
    // Overwriting the entry also makes the voice of a replaced sound stale and drops any hold it
    // had.
    m_channels[static_cast<std::size_t>(channel)] = Channel{voice.serial, owner, volumeScale, false};
    // Has to follow play(), which clears the mixer's pause flag; while the device is suspended
    // this pauses the new sound.
    applyHold(channel);
    return voice;
}

int AudioDevice::freeSourceChannel() const {
    return m_mixer->firstIdle(0, m_sourceChannels);
}

// Prefers an idle channel; with none, the one-shot started longest ago gives up its channel.
int AudioDevice::freeOneShotChannel() {
    const int total = static_cast<int>(m_channels.size());
    const int channel = m_mixer->firstIdle(m_sourceChannels, total);
    return channel >= 0 ? channel : m_mixer->oldest(m_sourceChannels, total);
}

// A source that releases its sound during a suspend only clears its own flag: the channel stays
// paused until resume().
void AudioDevice::applyHold(int channel) {
    const bool held = m_suspended || m_channels[static_cast<std::size_t>(channel)].heldBySource;
    if (held)
        m_mixer->pause(channel);
    else
        m_mixer->resume(channel);
}

} // namespace engine
