// The ads debug overlay's drawer in the game: the engine's immediate-mode labels and buttons.
#pragma once

#include "services/ads/AdsDebugGui.h"

/// Draws through engine::Gui, so it draws only inside the immediate-mode pass; the screen is the
/// engine's. The installed drawer unless a test installs its own.
class EngineAdsDebugGui : public AdsDebugGui {
public:
    float ScreenWidth() const override;
    float ScreenHeight() const override;
    void Label(const AdsDebugRect& rect, std::string_view text, const AdsDebugTextStyle& style) override;
    void Label(const AdsDebugRect& rect, std::string_view text) override;
    void SetButtonFontSize(int fontSize) override;
    bool Button(const AdsDebugRect& rect, std::string_view text) override;
};
