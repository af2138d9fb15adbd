// Seeded random source with the engine's range rules (float ranges inclusive, int exclusive).
#pragma once

#include <cstdint>

namespace engine {

class Random {
public:
    static void seed(std::uint64_t seed);
    /// Uniform in [0, 1], both ends included.
    static float value();
    /// Uniform in [min, max], both ends included (min when max < min is swapped like the engine).
    static float range(float min, float max);
    /// Uniform in [min, max); returns min when max <= min.
    static int range(int min, int max);
    static std::uint32_t next();
    /// The generator's whole state in one number: equal states give equal sequences (replays
    /// compare it to tell whether a run still follows its recording).
    static std::uint64_t stateDigest();
};

} // namespace engine
