// The last known state of one mobile-ads format, as its events report it.
#pragma once

#include <cstdint>

enum class AdStatus : std::int32_t {
    Invalid = -1,
    Requesting = 0,
    Loaded = 1,
    FailedToLoad = 2,
    Opened = 3,
    Started = 4,
    Closed = 5,
    Shown = 6,
    LeavingApplication = 7,
};

/// "Invalid", "Requesting", ... as the adapter logs them.
const char* AdStatusName(AdStatus status);
