// Banner sizes in dp, converted with the screen's density, placed at one of seven spots.
#include "engine/platform/ads/MobileAdSizing.h"

#include <algorithm>
#include <cmath>

namespace engine {

// A 1080 x 1920 screen gives 3; a 320 x 480 one would give 0.89 and is raised to 1, so a banner is
// not drawn smaller in pixels than its dp figures.
float MobileAdSizing::density(Vec2 screen) {
    return std::max(1.0f, std::min(screen.x, screen.y) / 360.0f);
}

Vec2 MobileAdSizing::pixelSize(MobileAdSize size, Vec2 screen) {
    const float d = density(screen);
    // The width is capped because a screen narrower than 320 px still has density 1; uncapped,
    // place() would get a negative left edge.
    if (size == MobileAdSize::Banner)
        return {std::min(screen.x, std::round(320.0f * d)), std::round(50.0f * d)};
    // At 1080 x 1920 the height is 640 dp, so 50 dp or 150 px; turned to 1920 x 1080 it is 360 dp,
    // so 32 dp or 96 px.
    const float heightDp = screen.y / d;
    const float bannerDp = heightDp <= 400.0f ? 32.0f : heightDp <= 720.0f ? 50.0f : 90.0f;
    return {screen.x, std::round(bannerDp * d)};
}

MobileAdSize MobileAdSizing::fittingSize(Vec2 screen) {
    constexpr float kWidestStandardDp = 468.0f;
    return screen.x / density(screen) > kWidestStandardDp ? MobileAdSize::Banner : MobileAdSize::SmartBanner;
}

UiRect MobileAdSizing::place(MobileAdSize size, MobileAdPosition position, Vec2 screen) {
    const Vec2 s = pixelSize(size, screen);
    // Only the centred offsets need rounding to whole pixels: a spare width of 121 gives 60.5,
    // hence 61.
    const float left = 0.0f, centre = std::round((screen.x - s.x) * 0.5f), right = screen.x - s.x;
    const float top = 0.0f, middle = std::round((screen.y - s.y) * 0.5f), bottom = screen.y - s.y;
    Vec2 at{centre, bottom};
    switch (position) {
    case MobileAdPosition::Top:
        at = {centre, top};
        break;
    case MobileAdPosition::Bottom:
        at = {centre, bottom};
        break;
    case MobileAdPosition::TopLeft:
        at = {left, top};
        break;
    case MobileAdPosition::TopRight:
        at = {right, top};
        break;
    case MobileAdPosition::BottomLeft:
        at = {left, bottom};
        break;
    case MobileAdPosition::BottomRight:
        at = {right, bottom};
        break;
    case MobileAdPosition::Center:
        at = {centre, middle};
        break;
    }
    return {at.x, at.y, s.x, s.y};
}

Vec2 MobileAdSizing::safeSize(Vec2 screen, const ScreenInsets& insets) {
    return {std::max(1.0f, screen.x - static_cast<float>(insets.left + insets.right)),
            std::max(1.0f, screen.y - static_cast<float>(insets.top + insets.bottom))};
}

UiRect MobileAdSizing::place(MobileAdSize size, MobileAdPosition position, Vec2 screen,
                             const ScreenInsets& insets) {
    // Density and height step come from the reduced area. With a top inset of 120 on 1080 x 1920,
    // a bottom smart banner is placed at y 1650 and shifted to 1770.
    UiRect r = place(size, position, safeSize(screen, insets));
    r.x += static_cast<float>(insets.left);
    r.y += static_cast<float>(insets.top);
    return r;
}

} // namespace engine
