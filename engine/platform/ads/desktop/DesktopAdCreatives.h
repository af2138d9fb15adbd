// Made-up advertisers for the local ad networks: names, copy, links and a generated picture.
#pragma once

#include <cstdint>
#include <memory>

#include "engine/platform/ads/AdCreative.h"

namespace engine {

/// Every advertiser is invented and every link points into the reserved ".example" domain, so a
/// tap on a local ad can never lead anywhere real. The same seed always gives the same creative.
class DesktopAdCreatives {
public:
    static constexpr int kPictureSize = 96;

    static std::shared_ptr<const AdCreative> make(std::uint32_t seed);
};

} // namespace engine
