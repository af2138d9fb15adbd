// The colours the pages share: the night sky of the logo and loading scenes and the tile colours.
#pragma once

#include "engine/math/Types.h"

struct PagePalette {
    static constexpr engine::Rgba kWhite{1, 1, 1, 1};
    static constexpr engine::Rgba kMist{0.72f, 0.80f, 0.95f, 1};     ///< captions and small print
    static constexpr engine::Rgba kDusk{0.55f, 0.63f, 0.80f, 1};     ///< the faintest text
    static constexpr engine::Rgba kCard{0.11f, 0.14f, 0.29f, 0.97f}; ///< panels over the dimmed game
    static constexpr engine::Rgba kCardEdge{0.20f, 0.25f, 0.46f, 1};
    static constexpr engine::Rgba kNight{0.04f, 0.05f, 0.13f, 1};
    static constexpr engine::Rgba kCoral{0.95f, 0.36f, 0.42f, 1};
    static constexpr engine::Rgba kOrange{1.0f, 0.55f, 0.33f, 1};
    static constexpr engine::Rgba kAmber{1.0f, 0.72f, 0.28f, 1};
    static constexpr engine::Rgba kYellow{1.0f, 0.76f, 0.29f, 1};
    static constexpr engine::Rgba kGreen{0.30f, 0.76f, 0.47f, 1};
    /// The green of faces that carry white text (3:1 for large bold labels).
    static constexpr engine::Rgba kDeepGreen{0.10f, 0.48f, 0.24f, 1};
    static constexpr engine::Rgba kBlue{0.30f, 0.66f, 0.92f, 1};
    static constexpr engine::Rgba kPurple{0.60f, 0.42f, 0.90f, 1};
    static constexpr engine::Rgba kInk{0.13f, 0.16f, 0.32f, 1}; ///< dark text on light faces
};
