// Small value types of the mobile-ads network: banner placement and size, video rewards.
#pragma once

#include <string>

namespace engine {

enum class MobileAdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center };

enum class MobileAdSize {
    SmartBanner, ///< full screen width, height chosen by the network
    Banner,      ///< the standard 320 x 50 strip
};

/// What the network says a watched video earns (the game decides what it really pays).
struct MobileAdReward {
    std::string type;
    double amount = 0.0;
};

} // namespace engine
