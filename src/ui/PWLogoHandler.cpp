// PWLogoHandler: hands the next scene to the fade, holds the logo, shows a slow load's progress.
#include "ui/PWLogoHandler.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"
#include "ui/FadeOutScreen.h"

void PWLogoHandler::start() {
    FadeOutScreen* fade = FadeOutScreen::Instance();
    if (!fade) return;
    const float fadeOut = 1.0f / std::max(0.01f, fade->m_fFadeSpeed);
    if (fade->LoadScene(m_nextScene) > 0) {
        m_fHold = std::max(0.0f, m_fMinShowTime - fadeOut);
        fade->HoldSwitch(m_fHold);
    }
}

void PWLogoHandler::update() {
    m_fTimer += engine::Time::deltaTime();
    engine::Slider* meter = m_meter.get();
    const FadeOutScreen* fade = FadeOutScreen::Instance();
    if (!meter || !fade) return;
    // Only a load still running once the hold is over has anything to show; once shown, the meter
    // stays until the scene goes (filling up as the load ends).
    const auto& load = fade->m_async;
    const bool shown = meter->node()->activeSelf();
    if (!load || m_fTimer < m_fHold || (!shown && load->progress() >= 0.9f)) return;
    if (!shown) meter->node()->setActive(true);
    meter->setValue(std::clamp(load->progress() / 0.9f, 0.0f, 1.0f));
}

engine::Routine PWLogoHandler::LoadLevelByFade() {
    co_await engine::seconds(2.15f);
    if (engine::World* w = world()) w->loadScene(m_nextScene);
}
