// The last stage of the mix: gives back the headroom the channels were mixed with, never clipping.
#pragma once

#include <cstddef>
#include <cstdint>

namespace engine {

/// Channels are mixed at 1 / makeup of their level, so several loud sounds at once still fit in
/// 16 bits; this brings the sum back up by `makeup` and holds its peaks at `ceiling`. The gain
/// drops at once when a peak would pass the ceiling and recovers over `releaseSeconds`, so a burst
/// of sounds is turned down smoothly instead of being clipped flat. Runs on the audio thread.
class MasterLimiter {
public:
    struct Settings {
        float makeup = 2.0f;    ///< 6 dB of headroom while mixing
        float ceiling = 0.891f; ///< -1 dBFS
        float releaseSeconds = 0.12f;
    };

    MasterLimiter(int sampleRate, int channels);
    MasterLimiter(int sampleRate, int channels, const Settings& settings);

    /// Interleaved signed 16-bit frames, in place.
    void process(std::int16_t* samples, std::size_t sampleCount);

    float makeup() const { return m_settings.makeup; }
    /// The gain applied to the last frame (1: no reduction).
    float currentGain() const { return m_gain; }

private:
    Settings m_settings;
    int m_channels;
    float m_release; ///< per-frame recovery factor towards unity gain
    float m_gain = 1.0f;
};

} // namespace engine
