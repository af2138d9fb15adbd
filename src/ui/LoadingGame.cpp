// LoadingGame: the meter eases 15 % of the way to its target each frame (at most 0.075).
#include "ui/LoadingGame.h"

#include <algorithm>

#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"

// Loads the game scene in the background with activation held back, while each update averages
// load progress and elapsed time into one target that drives the meter and decides when the scene
// may come in.
void LoadingGame::start() {
    m_async = world()->loadSceneAsync(kGameScene);
    if (m_async) m_async->setAllowSceneActivation(false);
}

void LoadingGame::update() {
    m_fTimer += engine::Time::deltaTime();
    const bool pending = m_async && !m_async->isDone();
    engine::Slider* meter = m_meter.get();
    float p = 0;
    if (meter && pending) p = m_async->progress() / 0.85f;
    const float timePart = std::clamp(m_fTimer / m_fLoadingTime, 0.0f, 1.0f);
    const float target = (p + timePart) * 0.5f;
    if (meter) meter->setValue(meter->value() + 0.15f * std::clamp(target - meter->value(), -0.5f, 0.5f));
    // With progress at 0.9, p is about 1.06, so the target passes 0.99 after about 1.15 s.
    if (pending && !m_async->allowSceneActivation() && target >= 0.99f && m_async->progress() >= 0.85f)
        m_async->setAllowSceneActivation(true);
}
