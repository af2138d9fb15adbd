// The sound output over SDL2_mixer: device opening, the channel table and the voice operations.
#include "engine/audio/AudioDevice.h"

#include "engine/audio/MasterLimiter.h"
#include "engine/runtime/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <string>
#include <string_view>

namespace engine {
namespace {

constexpr int kSourceGroup = 2;
constexpr int kOneShotGroup = 1;

AudioDevice* g_current = nullptr;
// Voice serials are unique for the whole process, so a voice from a closed device never matches.
std::atomic<std::uint64_t> g_nextSerial{1};

int mixerVolume(float gain) {
    const float clean = std::isfinite(gain) ? std::clamp(gain, 0.0f, 1.0f) : 0.0f;
    return static_cast<int>(std::lround(clean * MIX_MAX_VOLUME));
}

} // namespace

void AudioDevice::finishMix(void* device, std::uint8_t* stream, int bytes) {
    auto& d = *static_cast<AudioDevice*>(device);
    auto* samples = reinterpret_cast<std::int16_t*>(stream);
    const std::size_t count = static_cast<std::size_t>(bytes) / sizeof(std::int16_t);
    d.m_limiter->process(samples, count);
    const std::lock_guard<std::mutex> lock(d.m_listenerLock);
    if (d.m_listener) d.m_listener(d.m_listenerContext, samples, count);
}

AudioDevice::AudioDevice() : AudioDevice(Options{}) {}

AudioDevice::AudioDevice(const Options& options) {
    if (g_current) {
        Log::warning("audio: a device is open already; this one stays silent");
        return;
    }
    g_current = this;
    m_open = open(options);
}

AudioDevice::~AudioDevice() {
    if (m_open) {
        Mix_HaltChannel(-1);
        Mix_SetPostMix(nullptr, nullptr);
        Mix_CloseAudio();
    }
    if (m_sdlAudioStarted) SDL_QuitSubSystem(SDL_INIT_AUDIO);
    if (g_current == this) g_current = nullptr;
}

AudioDevice* AudioDevice::current() {
    return g_current;
}

int AudioDevice::chosenBufferFrames(const Options& options) {
    // SDL's audio thread sleeps two buffers' time after the device is closed, to let them drain;
    // a driver that plays to nowhere drains nothing, and a short buffer keeps that sleep short.
    const char* driver = SDL_GetCurrentAudioDriver();
    if (options.silentBufferFrames > 0 && driver && std::string_view(driver) == "dummy")
        return std::min(options.bufferFrames, options.silentBufferFrames);
    return options.bufferFrames;
}

bool AudioDevice::open(const Options& options) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        Log::warning(std::string("audio: no sound device (") + SDL_GetError() + "), running silent");
        return false;
    }
    m_sdlAudioStarted = true;
    // No format changes allowed: SDL converts to the hardware, and our chunks are built for exactly this.
    const int buffer = chosenBufferFrames(options);
    if (Mix_OpenAudioDevice(options.frequency, AUDIO_S16SYS, options.channels, buffer, nullptr, 0) != 0) {
        Log::warning(std::string("audio: cannot open the mixer (") + Mix_GetError() + "), running silent");
        return false;
    }
    int frequency = 0;
    int channels = 0;
    Uint16 sampleFormat = 0;
    if (!Mix_QuerySpec(&frequency, &sampleFormat, &channels) || sampleFormat != AUDIO_S16SYS) {
        Log::warning("audio: the mixer opened in an unexpected format, running silent");
        Mix_CloseAudio();
        return false;
    }
    m_format = {frequency, channels};
    m_bufferFrames = buffer;
    m_sourceChannels = std::max(options.sourceChannels, 0);
    const int total = m_sourceChannels + std::max(options.oneShotChannels, 1);
    Mix_AllocateChannels(total);
    Mix_ReserveChannels(m_sourceChannels);
    if (m_sourceChannels > 0) Mix_GroupChannels(0, m_sourceChannels - 1, kSourceGroup);
    Mix_GroupChannels(m_sourceChannels, total - 1, kOneShotGroup);
    m_channels.assign(static_cast<std::size_t>(total), Channel{});
    // Mixed with headroom, brought back up and held below full scale by the limiter.
    m_limiter = std::make_unique<MasterLimiter>(frequency, channels);
    Mix_SetPostMix(&AudioDevice::finishMix, this);
    Mix_MasterVolume(mixerVolume(m_masterVolume / m_limiter->makeup()));
    Log::info("audio: " + std::to_string(frequency) + " Hz, " + std::to_string(channels) + " channels, " +
              std::to_string(total) + " mixer channels");
    return true;
}

void AudioDevice::setMixListener(MixListener listener, void* context) {
    const std::lock_guard<std::mutex> lock(m_listenerLock);
    m_listener = listener;
    m_listenerContext = context;
}

void AudioDevice::setMasterVolume(float volume) {
    m_masterVolume = std::isfinite(volume) ? std::clamp(volume, 0.0f, 1.0f) : 0.0f;
    if (m_open) Mix_MasterVolume(mixerVolume(m_masterVolume / m_limiter->makeup()));
}

void AudioDevice::suspend() {
    if (m_suspended) return;
    m_suspended = true;
    if (m_open) Mix_Pause(-1);
}

void AudioDevice::resume() {
    if (!m_suspended) return;
    m_suspended = false;
    if (!m_open) return;
    for (std::size_t i = 0; i < m_channels.size(); ++i)
        if (!m_channels[i].heldBySource) Mix_Resume(static_cast<int>(i));
}

void AudioDevice::stopAll() {
    if (!m_open) return;
    Mix_HaltChannel(-1);
    std::fill(m_channels.begin(), m_channels.end(), Channel{});
}

int AudioDevice::busyChannels() const {
    return m_open ? Mix_Playing(-1) : 0;
}

void AudioDevice::preload(AudioClip& clip, float pitch, bool looping) {
    if (m_open) clip.chunk(pitch, m_format, looping);
}

AudioVoice AudioDevice::playOnSourceChannel(Mix_Chunk* chunk, bool loop, float gain, std::uint64_t owner,
                                            AudioVoice reuse) {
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
    m_warnedNoSourceChannel = false;
    return start(channel, chunk, loop, gain, owner, 1.0f);
}

AudioVoice AudioDevice::playOneShot(Mix_Chunk* chunk, float gain, float volumeScale, std::uint64_t owner) {
    if (!m_open || !chunk) return {};
    const int channel = freeOneShotChannel();
    if (channel < 0) return {};
    return start(channel, chunk, false, gain * volumeScale, owner, volumeScale);
}

bool AudioDevice::isActive(AudioVoice voice) const {
    return matches(voice) && Mix_Playing(voice.channel) != 0;
}

bool AudioDevice::isHeld(AudioVoice voice) const {
    return isActive(voice) && m_channels[static_cast<std::size_t>(voice.channel)].heldBySource;
}

void AudioDevice::stop(AudioVoice voice) {
    if (!matches(voice)) return;
    Mix_HaltChannel(voice.channel);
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
    if (matches(voice)) Mix_Volume(voice.channel, mixerVolume(gain));
}

void AudioDevice::stopOneShots(std::uint64_t owner) {
    if (!m_open || owner == 0) return;
    for (std::size_t i = static_cast<std::size_t>(m_sourceChannels); i < m_channels.size(); ++i) {
        if (m_channels[i].owner != owner) continue;
        Mix_HaltChannel(static_cast<int>(i));
        m_channels[i] = Channel{};
    }
}

void AudioDevice::holdOneShots(std::uint64_t owner, bool held) {
    if (!m_open || owner == 0) return;
    for (std::size_t i = static_cast<std::size_t>(m_sourceChannels); i < m_channels.size(); ++i) {
        if (m_channels[i].owner != owner || !Mix_Playing(static_cast<int>(i))) continue;
        m_channels[i].heldBySource = held;
        applyHold(static_cast<int>(i));
    }
}

void AudioDevice::setOneShotGain(std::uint64_t owner, float gain) {
    if (!m_open || owner == 0) return;
    for (std::size_t i = static_cast<std::size_t>(m_sourceChannels); i < m_channels.size(); ++i)
        if (m_channels[i].owner == owner && Mix_Playing(static_cast<int>(i)))
            Mix_Volume(static_cast<int>(i), mixerVolume(gain * m_channels[i].volumeScale));
}

void AudioDevice::haltChunk(const Mix_Chunk* chunk) {
    if (!g_current || !g_current->m_open || !chunk) return;
    for (int i = 0; i < static_cast<int>(g_current->m_channels.size()); ++i)
        if (Mix_GetChunk(i) == chunk) Mix_HaltChannel(i);
}

bool AudioDevice::isChunkPlaying(const Mix_Chunk* chunk) {
    if (!g_current || !g_current->m_open || !chunk) return false;
    for (int i = 0; i < static_cast<int>(g_current->m_channels.size()); ++i)
        if (Mix_GetChunk(i) == chunk && Mix_Playing(i)) return true;
    return false;
}

bool AudioDevice::matches(AudioVoice voice) const {
    return m_open && voice.serial != 0 && voice.channel >= 0 &&
           voice.channel < static_cast<int>(m_channels.size()) &&
           m_channels[static_cast<std::size_t>(voice.channel)].serial == voice.serial;
}

AudioVoice AudioDevice::start(int channel, Mix_Chunk* chunk, bool loop, float gain, std::uint64_t owner,
                              float volumeScale) {
    Mix_Volume(channel, mixerVolume(gain));
    if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
        Log::warning(std::string("audio: cannot play a sound (") + Mix_GetError() + ")");
        m_channels[static_cast<std::size_t>(channel)] = Channel{};
        return {};
    }
    const AudioVoice voice{channel, g_nextSerial.fetch_add(1, std::memory_order_relaxed)};
    m_channels[static_cast<std::size_t>(channel)] = Channel{voice.serial, owner, volumeScale, false};
    applyHold(channel);
    return voice;
}

int AudioDevice::freeSourceChannel() const {
    for (int i = 0; i < m_sourceChannels; ++i)
        if (!Mix_Playing(i)) return i;
    return -1;
}

int AudioDevice::freeOneShotChannel() {
    int channel = Mix_GroupAvailable(kOneShotGroup);
    if (channel < 0) channel = Mix_GroupOldest(kOneShotGroup);
    return channel;
}

void AudioDevice::applyHold(int channel) {
    const bool held = m_suspended || m_channels[static_cast<std::size_t>(channel)].heldBySource;
    if (held)
        Mix_Pause(channel);
    else
        Mix_Resume(channel);
}

} // namespace engine
