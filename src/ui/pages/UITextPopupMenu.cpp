// UITextPopupMenu: the popup's scale curve and its rise.
#include "ui/pages/UITextPopupMenu.h"

#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "util/Math.h"

// Shows one line of text that grows, holds and shrinks on a timer, with a chip fitted behind it.
// ShowText sets the text and restarts the timer; each update turns the elapsed time into a scale,
// applies it to the line, moves the line if m_dontHide is clear, and then fits the chip.
void UITextPopupMenu::awake() {
    instance = this;
    TextPopupLink::instance = this;
    if (const engine::UiText* text = m_popupText.get()) m_nTemplateFontSize = text->fontSize();
    UIPage::awake();
}

void UITextPopupMenu::ShowText(const std::string& sText, bool dontHide, int fontSize) {
    ShowText(sText, dontHide);
    // Set after the call above, which puts the template's size back.
    if (engine::UiText* text = m_popupText.get(); text && fontSize > 0) text->setFontSize(fontSize);
}

float UITextPopupMenu::ScaleAt(float t) {
    // At t = 1.2 this passes 0.6 to SmoothIn, and at about 1.33 it passes 1, the end of the
    // shrink.
    if (t > 1.0f) return 1.0f - PW::Math::SmoothIn(3.0f * (t - 1.0f));
    return PW::Math::SmoothIn(5.0f * t);
}

void UITextPopupMenu::ShowText(const std::string& sText, bool dontHide) {
    m_dontHide = dontHide;
    engine::UiText* text = m_popupText.get();
    if (text) text->setText(sText);
    if (text && m_nTemplateFontSize > 0) text->setFontSize(m_nTemplateFontSize);
    Enable(true);
    m_fStateTimer = 0;
    if (text)
        if (auto* rt = text->getComponent<engine::RectTransform>())
            rt->setAnchoredPosition({0, dontHide ? 0.0f : -1.0f});
}

void UITextPopupMenu::update() {
    UIPage::update();
    m_fStateTimer += engine::Time::deltaTime();
    const float s = ScaleAt(m_fStateTimer);
    if (m_fStateTimer > 1.0f && IsEnabled() && m_dontHide) Enable(false);
    engine::UiText* text = m_popupText.get();
    if (!text) return;
    text->node()->setLocalScale(engine::Vec3(s));
    if (!m_dontHide)
        if (auto* rt = text->getComponent<engine::RectTransform>())
            rt->setAnchoredPosition(rt->anchoredPosition() + engine::Vec2(0, s));
    // Comes last because the chip copies the position and scale just given to the line.
    FitChip();
}

void UITextPopupMenu::FitChip() {
    engine::RectTransform* chip = m_chip.get();
    const engine::UiText* text = m_popupText.get();
    if (!chip || !text) return;
    engine::RectTransform* line = text->rectTransform();
    const engine::Vec2 drawn = text->nativeSize();
    const float s = text->node()->localScale().x;
    const bool shows = line && !text->text().empty() && drawn.x > 0 && s > 0.001f;
    if (chip->node()->activeSelf() != shows) chip->node()->setActive(shows);
    if (!shows) return;
    chip->setAnchoredPosition(line->anchoredPosition());
    // The padding is added before scaling, so it shrinks with the line: text of 200 by 30 gives a
    // chip of 244 by 48, drawn at 122 by 24 when s is 0.5.
    chip->setSizeDelta({drawn.x + CHIP_PADDING_X, drawn.y + CHIP_PADDING_Y});
    chip->node()->setLocalScale(engine::Vec3(s));
}
