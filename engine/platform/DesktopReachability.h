// Reachability on a desktop: a live network interface.
#pragma once

#include "engine/platform/Reachability.h"

namespace engine {

/// An interface other than loopback is up and has an address.
class DesktopReachability : public Reachability {
public:
    NetworkReachability reachability() const override;
};

} // namespace engine
