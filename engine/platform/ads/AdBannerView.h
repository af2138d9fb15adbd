// A banner as the screen should draw it this frame: where, how big, and what it shows.
#pragma once

#include <memory>

#include "engine/platform/ads/AdCreative.h"
#include "engine/platform/ads/MobileAdTypes.h"
#include "engine/ui/UiRect.h"

namespace engine {

struct AdBannerView {
    UiRect rect; ///< screen pixels, origin at the top left, y down
    MobileAdPosition position = MobileAdPosition::Bottom;
    MobileAdSize size = MobileAdSize::SmartBanner;
    std::shared_ptr<const AdCreative> creative;
};

} // namespace engine
