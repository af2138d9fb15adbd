// UIHudMenu: the score label follows the controller's score.
#include "ui/pages/UIHudMenu.h"

#include <string>

#include "engine/ui/UiText.h"
#include "game/TheStack.h"
#include "services/ads/PWAdsHandler.h"
#include "ui/UIPerfectReadout.h"
#include "ui/UIScalePop.h"

void UIHudMenu::awake() {
    instance = this;
    UIPage::awake();
}

// Label and shadow get the same string from `m_score`, so the field must be set before the call.
void UIHudMenu::ShowScore() {
    const std::string text = std::to_string(m_score);
    if (engine::UiText* label = m_scoreText.get()) label->setText(text);
    if (engine::UiText* shadow = m_scoreShadow.get()) shadow->setText(text);
}

void UIHudMenu::onEnable() {
    m_score = 0;
    ShowScore();
    // Zeroed together with the hidden readout, so the first streak of the new run counts as longer
    // and is shown.
    m_combo = 0;
    if (UIPerfectReadout* perfect = m_perfect.get()) perfect->Hide();
    if (PWAdsHandler* ads = PWAdsHandler::Instance()) ads->ShowBanner();
}

// Compares with the streak last shown: 3 to 4 calls Show(4), 4 to 0 hides. Any drop hides, even
// one that ends above 0.
void UIHudMenu::FollowStreak(int combo) {
    if (combo == m_combo) return;
    UIPerfectReadout* perfect = m_perfect.get();
    if (perfect && combo > m_combo) perfect->Show(combo);
    if (perfect && combo < m_combo) perfect->Hide();
    m_combo = combo;
}

void UIHudMenu::update() {
    UIPage::update();
    const TheStack* stack = TheStack::instance.get();
    if (!stack) return;
    // Runs before the score check, whose early return would otherwise swallow a streak change that
    // came without points.
    FollowStreak(stack->m_nCombo);
    if (stack->Score() == m_score) return;
    // Several points in one frame show only the final value and pop once.
    m_score = stack->Score();
    ShowScore();
    if (UIScalePop* pop = m_scorePop.get()) pop->Play();
}
