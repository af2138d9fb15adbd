// The immediate-mode drawing the mobile-ads debug overlay needs: labels and buttons.
#pragma once

#include <string_view>

#include "engine/math/Types.h"

/// Screen pixels from the top-left.
struct AdsDebugRect {
    float x = 0, y = 0, width = 0, height = 0;
};

struct AdsDebugTextStyle {
    enum class Alignment { UpperLeft, LowerRight };
    int fontSize = 0;
    engine::Rgba color{0, 0, 0, 1};
    Alignment alignment = Alignment::UpperLeft;
};

/// Called during the onGui pass. The installed drawer is not owned; without one the engine's
/// immediate-mode GUI draws (EngineAdsDebugGui).
class AdsDebugGui {
public:
    virtual ~AdsDebugGui() = default;
    virtual float ScreenWidth() const = 0;
    virtual float ScreenHeight() const = 0;
    virtual void Label(const AdsDebugRect& rect, std::string_view text, const AdsDebugTextStyle& style) = 0;
    /// A label in the skin's plain style.
    virtual void Label(const AdsDebugRect& rect, std::string_view text) = 0;
    /// Font size of the skin's buttons from now on.
    virtual void SetButtonFontSize(int fontSize) = 0;
    /// True in the pass in which the button was clicked.
    virtual bool Button(const AdsDebugRect& rect, std::string_view text) = 0;

    static AdsDebugGui& Current();
    static void Install(AdsDebugGui* gui);
};
