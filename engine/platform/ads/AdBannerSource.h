// The screen side of banners: a network that puts banners on screen answers what is there now.
#pragma once

#include "engine/platform/ads/AdBannerView.h"

namespace engine {

/// Asked once per frame, on the main thread, by whatever draws the banner (the UI's ad layer).
class AdBannerSource {
public:
    virtual ~AdBannerSource() = default;
    /// Fills `out` with the banner on screen and answers true; false when none is. Copies no
    /// strings: the creative is shared.
    virtual bool visibleBanner(AdBannerView& out) const = 0;
};

} // namespace engine
