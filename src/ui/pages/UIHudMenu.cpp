// UIHudMenu: the score label follows the controller's score.
#include "ui/pages/UIHudMenu.h"

#include <string>

#include "engine/ui/UiText.h"
#include "game/TheStack.h"
#include "services/ads/PWAdsHandler.h"
#include "ui/UIScalePop.h"

void UIHudMenu::awake() {
    instance = this;
    UIPage::awake();
}

void UIHudMenu::ShowScore() {
    const std::string text = std::to_string(m_score);
    if (engine::UiText* label = m_scoreText.get()) label->setText(text);
    if (engine::UiText* shadow = m_scoreShadow.get()) shadow->setText(text);
}

void UIHudMenu::onEnable() {
    m_score = 0;
    ShowScore();
    if (PWAdsHandler* ads = PWAdsHandler::Instance()) ads->ShowBanner();
}

void UIHudMenu::update() {
    UIPage::update();
    const TheStack* stack = TheStack::instance.get();
    if (!stack || stack->Score() == m_score) return;
    // Several points in one frame show only the final value and pop once.
    m_score = stack->Score();
    ShowScore();
    if (UIScalePop* pop = m_scorePop.get()) pop->Play();
}
