// How both ad-network adapters report a rewarded video's progress to the ad policy.
#pragma once

#include <functional>

/// (true, false): the video earned its reward. (false, true): the video is over.
using OnVideoResult = std::function<void(bool sussces, bool finished)>;
