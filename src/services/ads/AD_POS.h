// Where on the screen a mobile-ads banner sits.
#pragma once

#include <cstdint>

enum class AD_POS : std::int32_t {
    Top = 0,
    Bottom = 1,
    TopLeft = 2,
    TopRight = 3,
    BottomLeft = 4,
    BottomRight = 5,
    Center = 6
};
