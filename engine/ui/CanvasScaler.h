// Sets its canvas's scale factor so a layout made for one resolution fits any screen.
#pragma once

#include <cstdint>

#include "engine/math/Types.h"
#include "engine/scene/Component.h"

namespace engine {

class CanvasScaler : public Behaviour<CanvasScaler> {
public:
    enum class ScaleMode : std::uint8_t { ConstantPixelSize, ScaleWithScreenSize };
    enum class ScreenMatchMode : std::uint8_t {
        MatchWidthOrHeight, ///< blend, in log space, between fitting the width (0) and the height (1)
        Expand, ///< the whole reference area stays visible (the smaller ratio): a screen of another
                ///< shape matches its width when taller, its height when wider, and gains the rest
        Shrink, ///< the reference area fills the screen (the larger ratio)
    };

    ScaleMode uiScaleMode = ScaleMode::ScaleWithScreenSize;
    float scaleFactor = 1;               ///< ConstantPixelSize
    Vec2 referenceResolution{720, 1280}; ///< a portrait phone
    ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
    float matchWidthOrHeight = 0;

    /// The scale factor for a screen of this size in pixels.
    float evaluate(Vec2 screenSize) const;
};

} // namespace engine
