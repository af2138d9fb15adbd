// EngineAdsDebugGui: the overlay's styles mapped onto engine::Gui.
#include "services/ads/EngineAdsDebugGui.h"

#include "engine/runtime/Screen.h"
#include "engine/ui/Gui.h"

namespace {

// Draws the ads overlay by translating its rectangles, alignments and styles into the engine's
// immediate-mode GUI calls. It keeps no state of its own; the button size lives in the engine's
// skin.
engine::UiRect ToScreen(const AdsDebugRect& r) {
    return {r.x, r.y, r.width, r.height};
}

// Every alignment other than LowerRight becomes UpperLeft, so a new enumerator needs its own case
// here.
engine::TextAnchor ToAnchor(AdsDebugTextStyle::Alignment alignment) {
    return alignment == AdsDebugTextStyle::Alignment::LowerRight ? engine::TextAnchor::LowerRight
                                                                 : engine::TextAnchor::UpperLeft;
}

} // namespace

float EngineAdsDebugGui::ScreenWidth() const {
    return static_cast<float>(engine::Screen::width());
}

float EngineAdsDebugGui::ScreenHeight() const {
    return static_cast<float>(engine::Screen::height());
}

void EngineAdsDebugGui::Label(const AdsDebugRect& rect, std::string_view text,
                              const AdsDebugTextStyle& style) {
    // Works on a copy of the skin's label style, so size, colour and alignment apply to this label
    // alone.
    engine::GuiStyle s = engine::Gui::skin().label;
    s.fontSize = style.fontSize;
    s.textColor = style.color;
    s.alignment = ToAnchor(style.alignment);
    engine::Gui::label(ToScreen(rect), text, s);
}

void EngineAdsDebugGui::Label(const AdsDebugRect& rect, std::string_view text) {
    engine::Gui::label(ToScreen(rect), text);
}

// Changes the skin itself, so the size stays for later buttons until it is set again.
void EngineAdsDebugGui::SetButtonFontSize(int fontSize) {
    engine::Gui::skin().button.fontSize = fontSize;
}

bool EngineAdsDebugGui::Button(const AdsDebugRect& rect, std::string_view text) {
    return engine::Gui::button(ToScreen(rect), text);
}
