// Outcome of the rewarded video the ad policy started.
#pragma once

#include <cstdint>

enum class VIDEO_AD_STATUS : std::int32_t {
    INVALID = -1, ///< no rewarded video in progress
    WAITTING = 0, ///< shown, no outcome yet
    FAILED = 1,   ///< the first outcome reported was a video without reward
    SUCCESS = 2,  ///< the first outcome reported was a rewarded view
};
