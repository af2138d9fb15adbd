// The one-line text popup over the game ("Gain Size", "Not enough coins!!!") on its chip: grows
// in, holds, shrinks away while drifting up.
#pragma once

#include <string>

#include "engine/scene/Ref.h"
#include "ui/TextPopupLink.h"

namespace engine {
class RectTransform;
class UiText;
} // namespace engine

/// Shown outside the menu stack. With dontHide clear (every caller in the game) the line rises by
/// the frame's scale each frame, so how far it rises follows the frame rate, and the page stays
/// enabled after the text has shrunk away; with dontHide set the line stays put and the page
/// fades out once the shrink begins. ShowText is virtual so tests can read what the game shows.
class UITextPopupMenu : public engine::Behaviour<UITextPopupMenu, TextPopupLink> {
public:
    static inline engine::Ref<UITextPopupMenu> instance;

    engine::Ref<engine::UiText> m_popupText; ///< the line shown
    /// The backing the line sits on (optional): it follows the line's position and scale and fits
    /// the drawn text, so the line reads over the sky, the tower and any page alike.
    engine::Ref<engine::RectTransform> m_chip;
    static constexpr float CHIP_PADDING_X = 44;
    static constexpr float CHIP_PADDING_Y = 18;
    float m_fStateTimer = 0;     ///< seconds since the last ShowText
    bool m_dontHide = false;     ///< the flag of the last ShowText
    int m_nTemplateFontSize = 0; ///< the line's size as authored (0 until awake)

    void awake() override;
    void update() override;
    /// Ignores every click.
    void OnButtonClicked(engine::Button*) override {}

    void ShowText(const std::string& sText, bool dontHide) override;
    /// The same with the line at `fontSize` for this showing (0: the template's size).
    void ShowText(const std::string& sText, bool dontHide, int fontSize);
    /// The chip around the line as it is drawn now; hidden while the line shows nothing.
    void FitChip();
    /// The label's scale `t` seconds after ShowText: 0 -> 1 in 0.2 s, 1 until 1 s, 0 at 1.33 s.
    static float ScaleAt(float t);
};
