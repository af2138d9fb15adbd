// LoadingScene: title, a "Loading" line and the meter the loading driver fills.
#include "scenes/LoadingScene.h"

#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "scenes/SceneBackdrop.h"
#include "scenes/kit/PageKit.h"
#include "scenes/kit/UiBuilder.h"
#include "ui/LoadingGame.h"

void LoadingScene::Build(engine::World& world, engine::Scene& scene) {
    SceneBackdrop::AddBoot(world, scene);
    engine::SceneNode* canvas = SceneBackdrop::AddCanvas(world, scene, "LoadingCanvas");
    engine::UiSystem* ui = engine::UiSystem::current();
    // With no current UI system the builder gets a null texture store, so the null pointer is
    // never dereferenced here.
    UiBuilder b(world, ui ? &ui->textures() : nullptr);

    b.Label(canvas, "Title", "BRICKLOFT", 76, {0, 160}, {700, 110}, {1, 1, 1, 1}, true);
    b.Label(canvas, "Loading", "Loading...", 34, {0, -130}, {500, 50}, {0.72f, 0.80f, 0.95f, 1});

    engine::Slider* slider = PageKit::Meter(b, canvas, "Meter", {0, -200}, {440, 30});

    // The meter is built first and handed over once addComponent has returned. In a live scene the
    // component has already woken by then, so LoadingGame can't count on m_meter while waking.
    world.createNode("Loader", nullptr, &scene)->addComponent<LoadingGame>()->m_meter = slider;
}
