// GlowEffect: opacity 0.6..1 and 80..100 % size on a sine of the time, 45 degrees per second clockwise.
#include "ui/GlowEffect.h"

#include <cmath>

#include "engine/runtime/Time.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/UiImage.h"

void GlowEffect::awake() {
    if (!m_image) m_image = getComponent<engine::UiImage>();
    m_orgScale = node()->localScale();
    if (m_image) m_glowCol = m_image->color;
}

void GlowEffect::update() {
    engine::UiImage* image = m_image.get();
    if (!image) return;
    // The pulse repeats every 2 s and the turn every 8 s: a phase within 8 s keeps both exact
    // however long the game has run.
    const float t = static_cast<float>(std::fmod(engine::Time::time(), 8.0));
    const float w = std::sin(3.1415927f * t);
    m_glowCol.a = 0.8f + 0.2f * w;
    image->color = m_glowCol;
    image->node()->setEulerAngles({0, 0, -45 * t});
    image->node()->setLocalScale(m_orgScale * (0.9f + 0.1f * w));
}
