// LightingManager: the lights by tag, and their colours each frame.
#include "presentation/LightingManager.h"

#include <string_view>

#include "engine/render/Light.h"
#include "engine/scene/World.h"

namespace {

/// The light of the first live node carrying `tag`, or none.
engine::Light* lightTagged(engine::World& world, std::string_view tag) {
    for (engine::Light* light : world.findObjectsOfType<engine::Light>())
        if (light->node()->tag() == tag) return light;
    return nullptr;
}

} // namespace

void LightingManager::awake() {
    m_light01 = lightTagged(*world(), "LIGHT01");
    m_light02 = lightTagged(*world(), "LIGHT02");
}

void LightingManager::update() {
    if (engine::Light* l = m_light01.get()) l->color = m_light01Color;
    if (engine::Light* l = m_light02.get()) l->color = m_light02Color;
    engine::RenderSettings::ambientLight = m_ambientColor;
}
