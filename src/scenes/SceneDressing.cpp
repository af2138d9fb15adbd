// SceneDressing: the sky variants and the lighting manager.
#include "scenes/SceneDressing.h"

#include "engine/render/Light.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "presentation/Background.h"
#include "presentation/BackgroundGradient.h"
#include "presentation/BackgroundHandler.h"
#include "presentation/LightingManager.h"
#include "presentation/SkyClimb.h"

using engine::Rgba;

// Gives a game scene its look: one gradient node per sky under a common handler, two tagged lights
// with the ambient settings, and a manager that receives the same colours. Each row here becomes
// one child of the "Backgrounds" node, in this order, with its top colour before its bottom one.
// AddLights has to run before AddLighting, while AddBackgrounds depends on neither.
const std::array<SceneDressing::Sky, 4> SceneDressing::SKIES = {{
    {"Dusk", {0.47f, 0.53f, 0.80f, 1}, {0.97f, 0.83f, 0.80f, 1}},
    {"Coral", {0.88f, 0.52f, 0.58f, 1}, {0.99f, 0.90f, 0.80f, 1}},
    {"Amber", {0.93f, 0.69f, 0.42f, 1}, {0.99f, 0.94f, 0.84f, 1}},
    {"Lagoon", {0.27f, 0.56f, 0.58f, 1}, {0.83f, 0.93f, 0.89f, 1}},
}};

BackgroundHandler* SceneDressing::AddBackgrounds(engine::World& world, engine::Scene& scene) {
    engine::SceneNode* root = world.createNode("Backgrounds", nullptr, &scene);
    for (const Sky& sky : SKIES) {
        engine::SceneNode* variant = world.createNode(sky.name, root);
        variant->addComponent<Background>();
        auto* gradient = variant->addComponent<BackgroundGradient>();
        gradient->m_top = sky.top;
        gradient->m_bottom = sky.bottom;
    }
    // Attached after the loop, so the full set of variants already exists below the handler when
    // it joins the node.
    auto* handler = root->addComponent<BackgroundHandler>();
    root->addComponent<SkyClimb>()->m_handler = handler;
    return handler;
}

void SceneDressing::AddLights(engine::World& world, engine::Scene& scene) {
    // These settings belong to no scene: the values stay in force after this one is gone, until
    // something else writes them.
    engine::RenderSettings::ambientLight = AMBIENT;
    engine::RenderSettings::hemisphere = 0.18f;
    engine::RenderSettings::rim = 0.10f;
    struct Lamp {
        const char* name;
        const char* tag;
        engine::Vec3 euler;
        Rgba color;
        float intensity;
    };
    // The first lamp is the stronger, 0.50 against 0.22, and their y angles lie 95 degrees apart,
    // so they light different sides.
    const Lamp lamps[] = {{"Light01", "LIGHT01", {50.0f, 25.0f, 0.0f}, LIGHT01, 0.50f},
                          {"Light02", "LIGHT02", {30.0f, 120.0f, 0.0f}, LIGHT02, 0.22f}};
    for (const Lamp& l : lamps) {
        engine::SceneNode* node = world.createNode(l.name, nullptr, &scene);
        node->setTag(l.tag);
        node->setEulerAngles(l.euler);
        auto* light = node->addComponent<engine::Light>();
        light->color = l.color;
        light->intensity = l.intensity;
    }
}

LightingManager* SceneDressing::AddLighting(engine::World& world, engine::Scene& scene) {
    auto* lighting = world.createNode("Lighting", nullptr, &scene)->addComponent<LightingManager>();
    // The same constants the lamps and ambient light start with, so the manager's colours and the
    // initial ones agree.
    lighting->m_light01Color = LIGHT01;
    lighting->m_light02Color = LIGHT02;
    lighting->m_ambientColor = AMBIENT;
    return lighting;
}
