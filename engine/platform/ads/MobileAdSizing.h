// The pixels a mobile-ads banner takes on a screen, as the network sizes and places it.
#pragma once

#include "engine/math/Types.h"
#include "engine/platform/ads/MobileAdTypes.h"
#include "engine/runtime/Screen.h"
#include "engine/ui/UiRect.h"

namespace engine {

/// Sizes are in density-independent points (dp) as phones count them. A screen's density is taken
/// as its shorter side over 360 dp (a typical phone's width), at least 1. A smart banner spans the
/// screen's width and is 32 dp tall on screens up to 400 dp high, 50 dp up to 720 dp, else 90 dp;
/// the standard banner is 320 x 50 dp.
class MobileAdSizing {
public:
    static float density(Vec2 screen);
    /// Width and height in pixels.
    static Vec2 pixelSize(MobileAdSize size, Vec2 screen);
    /// The banner that suits a screen (or safe area) of `screen` pixels: the full-width smart banner
    /// up to the widest standard banner's width (468 dp), the standard banner (centred) beyond, where
    /// a full-width strip would stretch thin across a tablet or a desktop window.
    static MobileAdSize fittingSize(Vec2 screen);
    /// The banner's rectangle in screen pixels (top-left origin) at `position`.
    static UiRect place(MobileAdSize size, MobileAdPosition position, Vec2 screen);
    /// The same inside the screen's safe area, as phones' networks place banners: sized for and
    /// placed within the screen minus `insets`.
    static UiRect place(MobileAdSize size, MobileAdPosition position, Vec2 screen,
                        const ScreenInsets& insets);
    /// The screen minus `insets`, at least 1 x 1 pixel.
    static Vec2 safeSize(Vec2 screen, const ScreenInsets& insets);
};

} // namespace engine
