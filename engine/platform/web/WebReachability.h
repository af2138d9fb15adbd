// Reachability in a browser: what the browser knows of its connection.
#pragma once

#include "engine/platform/Reachability.h"

namespace engine {

/// navigator.onLine: false only when the browser knows it has no network at all, as the desktop's
/// check answers for a machine without a live interface.
class WebReachability : public Reachability {
public:
    NetworkReachability reachability() const override;
};

} // namespace engine
