// ChannelMixer: the channel table and the buffer mix.
#include "engine/audio/ChannelMixer.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

namespace engine {

// Adds the sounds of a fixed table of channels into the buffer the audio thread supplies. Control
// calls and mix() share the table under one lock, so a change falls between two buffers, never
// inside one. Each channel walks through its chunk with a read pointer and a count of bytes left;
// halting zeroes the count, and a loop rewinds both. The mixer does not own the chunks, so a
// channel must be halted before its chunk is freed.
ChannelMixer::ChannelMixer(int channels) : m_channels(static_cast<std::size_t>(std::max(channels, 0))) {}

// Replaces whatever the channel was playing and clears its pause, but keeps its volume. A refused
// chunk is turned away before the channel is touched.
bool ChannelMixer::play(int channel, const AudioChunk* chunk, bool loop) {
    if (!valid(channel) || !chunk || !chunk->bytes || chunk->size == 0) return false;
    const std::lock_guard<std::mutex> lock(m_lock);
    Channel& c = m_channels[static_cast<std::size_t>(channel)];
    c.chunk = chunk;
    c.next = chunk->bytes;
    c.left = chunk->size;
    c.looping = loop;
    c.paused = false;
    // A running count rather than a clock, so no two sounds tie when oldest() compares them.
    c.startedAt = ++m_plays;
    return true;
}

// mix() holds the same lock, so once this returns the audio thread has stopped reading the chunk.
// The chunk pointer itself stays in the channel.
void ChannelMixer::halt(int channel) {
    if (!valid(channel)) return;
    const std::lock_guard<std::mutex> lock(m_lock);
    Channel& c = m_channels[static_cast<std::size_t>(channel)];
    c.left = 0;
    c.looping = false;
}

// Locks once per channel inside halt(); holding m_lock around the loop would deadlock.
void ChannelMixer::haltAll() {
    for (int i = 0; i < channels(); ++i)
        halt(i);
}

void ChannelMixer::pause(int channel) {
    if (!valid(channel)) return;
    const std::lock_guard<std::mutex> lock(m_lock);
    Channel& c = m_channels[static_cast<std::size_t>(channel)];
    if (isPlaying(c)) c.paused = true;
}

void ChannelMixer::resume(int channel) {
    if (!valid(channel)) return;
    const std::lock_guard<std::mutex> lock(m_lock);
    Channel& c = m_channels[static_cast<std::size_t>(channel)];
    if (isPlaying(c)) c.paused = false;
}

void ChannelMixer::pauseAll() {
    for (int i = 0; i < channels(); ++i)
        pause(i);
}

bool ChannelMixer::playing(int channel) const {
    if (!valid(channel)) return false;
    const std::lock_guard<std::mutex> lock(m_lock);
    return isPlaying(m_channels[static_cast<std::size_t>(channel)]);
}

int ChannelMixer::playingCount() const {
    const std::lock_guard<std::mutex> lock(m_lock);
    return static_cast<int>(std::count_if(m_channels.begin(), m_channels.end(), isPlaying));
}

// Still gives the last chunk after the sound has ended, when it may have been freed: compare the
// pointer, do not follow it.
const AudioChunk* ChannelMixer::chunk(int channel) const {
    if (!valid(channel)) return nullptr;
    const std::lock_guard<std::mutex> lock(m_lock);
    return m_channels[static_cast<std::size_t>(channel)].chunk;
}

// Searches from `first` up to but not including `last`, cut to the table's size; -1 when every
// channel there is playing.
int ChannelMixer::firstIdle(int first, int last) const {
    const std::lock_guard<std::mutex> lock(m_lock);
    for (int i = std::max(first, 0); i < std::min(last, channels()); ++i)
        if (!isPlaying(m_channels[static_cast<std::size_t>(i)])) return i;
    return -1;
}

// The smallest startedAt wins; paused sounds keep their place in the order. -1 when nothing in the
// range plays.
int ChannelMixer::oldest(int first, int last) const {
    const std::lock_guard<std::mutex> lock(m_lock);
    int found = -1;
    for (int i = std::max(first, 0); i < std::min(last, channels()); ++i) {
        const Channel& c = m_channels[static_cast<std::size_t>(i)];
        if (isPlaying(c) &&
            (found < 0 || c.startedAt < m_channels[static_cast<std::size_t>(found)].startedAt))
            found = i;
    }
    return found;
}

void ChannelMixer::setVolume(int channel, int volume) {
    if (!valid(channel)) return;
    const std::lock_guard<std::mutex> lock(m_lock);
    m_channels[static_cast<std::size_t>(channel)].volume = std::clamp(volume, 0, kMaxVolume);
}

void ChannelMixer::setMasterVolume(int volume) {
    const std::lock_guard<std::mutex> lock(m_lock);
    m_masterVolume = std::clamp(volume, 0, kMaxVolume);
}

void ChannelMixer::mix(std::uint8_t* stream, int bytes) {
    const std::uint32_t length = bytes > 0 ? static_cast<std::uint32_t>(bytes) : 0;
    // Needed because SDL_MixAudioFormat adds to what the buffer already holds.
    std::memset(stream, 0, length);
    const std::lock_guard<std::mutex> lock(m_lock);
    for (Channel& c : m_channels)
        if (!c.paused && c.left > 0) mixChannel(c, stream, length);
}

void ChannelMixer::mixChannel(Channel& c, std::uint8_t* stream, std::uint32_t bytes) const {
    // Multiplied before dividing, as integer division the other way round would lose the fraction.
    // Both volumes at half of kMaxVolume give a quarter.
    const int volume = m_masterVolume * c.volume / kMaxVolume;
    const std::uint32_t spread = c.chunk->spread > 1 ? c.chunk->spread : 1;
    std::uint32_t at = 0;
    // The rest of the sound, then (for a loop) the sound again from its start until the buffer is full.
    while (c.left > 0 && at < bytes) {
        // Counted in bytes of the chunk, each of which fills `spread` bytes of the buffer. With
        // 3000 bytes left, a 2048-byte buffer and a spread of 2, part is 1024 and fills the
        // buffer.
        const std::uint32_t part = std::min(c.left, (bytes - at) / spread);
        // Less room than `spread` bytes rounds down to 0; without this the loop would never end.
        if (part == 0) break;
        if (spread == 1)
            SDL_MixAudioFormat(stream + at, c.next, AUDIO_S16SYS, part, volume);
        else
            mixSpread(stream + at, c.next, part, spread, volume);
        c.next += part;
        c.left -= part;
        at += part * spread;
        // A loop shorter than the buffer repeats within it: 800 bytes into 2048 go as 800, 800 and
        // 448, leaving 352 for the next buffer. A loop ending exactly with the buffer is rewound
        // too, so its count is not left at 0.
        if (c.left == 0 && c.looping) {
            c.next = c.chunk->bytes;
            c.left = c.chunk->size;
        }
    }
}

void ChannelMixer::mixSpread(std::uint8_t* stream, const std::uint8_t* samples, std::uint32_t bytes,
                             std::uint32_t spread, int volume) {
    // Each sample repeated on `spread` channels in a small buffer, then mixed as SDL mixes any
    // other: the same sum as a copy of the whole sound in the device's layout would give.
    constexpr std::uint32_t kSamples = 512;
    std::int16_t wide[kSamples];
    // With a spread of 2 a pass takes 256 samples, so 1024 bytes need two passes. The spread must
    // not exceed kSamples, or a pass would hold no samples and `done` would stand still.
    const std::uint32_t perPass = kSamples / spread;
    for (std::uint32_t done = 0; done < bytes / sizeof(std::int16_t);) {
        const std::uint32_t n =
            std::min(perPass, bytes / static_cast<std::uint32_t>(sizeof(std::int16_t)) - done);
        for (std::uint32_t i = 0; i < n; ++i) {
            std::int16_t s;
            // Copied bytewise because a byte pointer promises no alignment for 16-bit reads.
            std::memcpy(&s, samples + (done + i) * sizeof(std::int16_t), sizeof s);
            for (std::uint32_t k = 0; k < spread; ++k)
                wide[i * spread + k] = s;
        }
        const std::uint32_t wideBytes = n * spread * static_cast<std::uint32_t>(sizeof(std::int16_t));
        SDL_MixAudioFormat(stream, reinterpret_cast<const std::uint8_t*>(wide), AUDIO_S16SYS, wideBytes,
                           volume);
        // The buffer advances by the widened size while `done` counts source samples.
        stream += wideBytes;
        done += n;
    }
}

} // namespace engine
