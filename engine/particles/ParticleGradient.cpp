// ParticleGradient: keys and their evaluation.
#include "engine/particles/ParticleGradient.h"

namespace engine {

// Keeps up to four keys in time order and blends between the two around t. evaluate stops at the
// first key at or past t, so it relies on the order that add enforces.
bool ParticleGradient::add(float time, const Rgba& color) {
    if (m_count == kMaxKeys || (m_count > 0 && time < m_keys[m_count - 1].time)) return false;
    m_keys[m_count++] = {time, color};
    return true;
}

Rgba ParticleGradient::evaluate(float t) const {
    if (m_count == 0) return Rgba(1);
    if (t <= m_keys[0].time) return m_keys[0].color;
    for (std::size_t i = 1; i < m_count; ++i) {
        const Key& b = m_keys[i];
        if (t > b.time) continue;
        const Key& a = m_keys[i - 1];
        const float span = b.time - a.time;
        // With keys at 0.2 and 0.6, t = 0.3 gives 0.1 / 0.4 = 0.25, a quarter of the way to b.
        const float f = span > 0 ? (t - a.time) / span : 1.0f;
        return a.color + (b.color - a.color) * f;
    }
    return m_keys[m_count - 1].color;
}

} // namespace engine
