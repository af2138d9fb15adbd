// A colour over a particle's life: up to four keys, linear between them.
#pragma once

#include <array>
#include <cstddef>

#include "engine/math/Types.h"

namespace engine {

class ParticleGradient {
public:
    static constexpr std::size_t kMaxKeys = 4;
    struct Key {
        float time = 0; ///< 0 at birth, 1 at death
        Rgba color{1};
    };

    /// White all the way: the particle keeps its start colour.
    ParticleGradient() { add(0, Rgba(1)); }
    /// From `from` at birth to `to` at death.
    ParticleGradient(const Rgba& from, const Rgba& to) {
        add(0, from);
        add(1, to);
    }

    /// Adds a key; keys must come in increasing time. False (and nothing added) when full or out of order.
    bool add(float time, const Rgba& color);
    void clear() { m_count = 0; }
    std::size_t keyCount() const { return m_count; }

    /// The colour at life fraction `t` (0..1): the first key's before it, the last key's after it.
    Rgba evaluate(float t) const;

private:
    std::array<Key, kMaxKeys> m_keys{};
    std::size_t m_count = 0;
};

} // namespace engine
