// The wall clock (monotonic), for windowed runs.
#pragma once

#include "engine/runtime/Clock.h"

namespace engine {

class RealClock final : public Clock {
public:
    /// The one the engine uses unless told otherwise.
    static RealClock& shared();

    double now() const override;
    bool simulated() const override { return false; }
};

} // namespace engine
