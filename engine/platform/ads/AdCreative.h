// What an ad shows: its advertiser, a line of copy, the link it leads to and its picture.
#pragma once

#include <string>
#include <vector>

#include "engine/math/Types.h"

namespace engine {

/// Served with every ad of the local networks and shared read-only between the network and the
/// screen that draws it (hold it through a shared_ptr<const AdCreative>).
struct AdCreative {
    std::string advertiser;   ///< who pays for the ad
    std::string tagline;      ///< one short line of copy
    std::string callToAction; ///< the button's text ("INSTALL")
    std::string link;         ///< where a tap on the ad leads
    Rgba8 accent{255, 255, 255, 255};
    int pictureSize = 0;        ///< the picture is square, pictureSize pixels a side
    std::vector<Rgba8> picture; ///< row 0 at the top; straight alpha
};

} // namespace engine
