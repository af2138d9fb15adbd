// Haptics that write the pulses down and vibrate nothing (tests).
#pragma once

#include <vector>

#include "engine/platform/Haptics.h"

namespace engine {

class RecordingHaptics : public Haptics {
public:
    struct Pulse {
        float strength;
        int milliseconds;
    };
    void pulse(float strength, int milliseconds) override { pulses.push_back({strength, milliseconds}); }
    std::vector<Pulse> pulses; ///< in the order asked for
};

} // namespace engine
