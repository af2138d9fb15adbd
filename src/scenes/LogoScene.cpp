// LogoScene: a small tower of tiles under the title, the maker's name below.
#include "scenes/LogoScene.h"

#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "scenes/SceneBackdrop.h"
#include "scenes/kit/PageKit.h"
#include "scenes/kit/UiBuilder.h"
#include "ui/PWLogoHandler.h"

void LogoScene::Build(engine::World& world, engine::Scene& scene) {
    SceneBackdrop::AddBoot(world, scene);
    engine::SceneNode* canvas = SceneBackdrop::AddCanvas(world, scene, "LogoCanvas");
    engine::UiSystem* ui = engine::UiSystem::current();
    UiBuilder b(world, ui ? &ui->textures() : nullptr);

    // Each tile a little narrower and shifted, as a tower looks after a few imprecise drops.
    struct Tile {
        float width, offset;
        engine::Rgba colour;
    };
    const Tile tiles[] = {
        {300, 0, {0.95f, 0.36f, 0.42f, 1}},  {280, -8, {1.0f, 0.55f, 0.33f, 1}},
        {262, 6, {1.0f, 0.76f, 0.29f, 1}},   {240, -4, {0.45f, 0.80f, 0.50f, 1}},
        {226, 10, {0.30f, 0.66f, 0.92f, 1}}, {210, 4, {0.60f, 0.42f, 0.90f, 1}},
    };
    float y = -120;
    for (const Tile& t : tiles) {
        b.Panel(canvas, "Tile", {t.offset, y}, {t.width, 46}, t.colour, 10);
        y += 52;
    }
    b.Label(canvas, "Title", "BRICKLOFT", 92, {0, 330}, {700, 120}, {1, 1, 1, 1}, true);
    b.Label(canvas, "Tagline", "stack it high", 32, {0, 255}, {600, 50}, {0.72f, 0.80f, 0.95f, 1});
    b.Label(canvas, "Maker", "PEXWOOD GAMES", 28, {0, -520}, {600, 50}, {0.55f, 0.63f, 0.80f, 1}, true);
    // Shown only if the game takes longer to load than the logo is up.
    engine::Slider* meter = PageKit::Meter(b, canvas, "Meter", {0, -300}, {360, 20});
    meter->node()->setActive(false);

    auto* handler = world.createNode("LogoHandler", nullptr, &scene)->addComponent<PWLogoHandler>();
    handler->m_meter = meter;
}
