// RealClock: steady_clock in seconds.
#include "engine/runtime/RealClock.h"

#include <chrono>

namespace engine {

RealClock& RealClock::shared() {
    static RealClock clock;
    return clock;
}

double RealClock::now() const {
    // steady_clock does not jump when the system time is changed, which keeps now() from
    // decreasing.
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

} // namespace engine
