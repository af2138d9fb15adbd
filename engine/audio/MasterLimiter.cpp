// MasterLimiter: stereo-linked peak limiting with an instant attack and an exponential release.
#include "engine/audio/MasterLimiter.h"

#include <algorithm>
#include <cmath>

namespace engine {

// Raises each frame by the makeup gain and lowers one gain shared by its channels when the loudest
// would pass the ceiling. The constructors turn the release time into a per-frame factor, and
// process() carries m_gain from buffer to buffer, so buffers must arrive in playing order.
MasterLimiter::MasterLimiter(int sampleRate, int channels)
    : MasterLimiter(sampleRate, channels, Settings{}) {}

MasterLimiter::MasterLimiter(int sampleRate, int channels, const Settings& settings)
    : m_settings(settings), m_channels(std::max(channels, 1)) {
    const float frames =
        std::max(1.0f, settings.releaseSeconds * static_cast<float>(std::max(sampleRate, 1)));
    // After the release time about 37 % (1/e) of the gain reduction is left.
    m_release = 1.0f - std::exp(-1.0f / frames);
}

void MasterLimiter::process(std::int16_t* samples, std::size_t sampleCount) {
    constexpr float kScale = 1.0f / 32768.0f;
    const std::size_t channels = static_cast<std::size_t>(m_channels);
    const float makeup = m_settings.makeup;
    const float ceiling = m_settings.ceiling;
    for (std::size_t frame = 0; frame + channels <= sampleCount; frame += channels) {
        float peak = 0.0f;
        for (std::size_t c = 0; c < channels; ++c)
            peak = std::max(peak, std::fabs(static_cast<float>(samples[frame + c]) * kScale * makeup));
        // Recovery comes before the peak test, so the ceiling holds for this very frame: a peak of
        // 1.5 forces the gain to 0.891 / 1.5 = 0.594.
        m_gain += (1.0f - m_gain) * m_release;
        if (peak * m_gain > ceiling) m_gain = ceiling / peak;
        const float g = makeup * m_gain;
        for (std::size_t c = 0; c < channels; ++c) {
            const float out = static_cast<float>(samples[frame + c]) * g;
            samples[frame + c] = static_cast<std::int16_t>(std::clamp(out, -32768.0f, 32767.0f));
        }
    }
}

} // namespace engine
