// SceneBackdrop: boot component and background canvas.
#include "scenes/SceneBackdrop.h"

#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiRawImage.h"
#include "engine/ui/UiSystem.h"
#include "scenes/UiRootTemplate.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/kit/UiArt.h"
#include "ui/GameLoader.h"
#include "ui/UIHandler.h"

// Builds the two roots a boot or loading scene starts from: a node whose loader points at the UI
// handler, and a screen-filling canvas with an optional painted sky. The two methods share no
// state and can run in either order. The loader gets the component on the template itself, and its
// field is left untouched when the template does not load.
void SceneBackdrop::AddBoot(engine::World& world, engine::Scene& scene) {
    engine::SceneNode* boot = world.createNode("Boot", nullptr, &scene);
    auto* loader = boot->addComponent<GameLoader>();
    if (engine::SceneNode* root = world.loadResource(UiRootTemplate::kPath))
        loader->UIPrefab = root->getComponent<UIHandler>();
}

engine::SceneNode* SceneBackdrop::AddCanvas(engine::World& world, engine::Scene& scene, const char* name,
                                            bool withSky) {
    engine::SceneNode* canvas = world.createNode(name, nullptr, &scene);
    canvas->addComponent<engine::RectTransform>();
    canvas->addComponent<engine::Canvas>()->sortingOrder = -100;
    PageTemplate::FitToScreen(*canvas->addComponent<engine::CanvasScaler>());
    if (!withSky) return canvas;
    engine::SceneNode* sky = world.createNode("Background", canvas);
    auto* rt = sky->addComponent<engine::RectTransform>();
    // Anchors on opposite corners with a zero size delta make the sky follow the canvas at any
    // resolution.
    rt->setAnchors({0, 0}, {1, 1});
    rt->setSizeDelta({0, 0});
    auto* image = sky->addComponent<engine::UiRawImage>();
    image->raycastTarget = false;
    // The gradient is painted into the UI system's textures; with no current system a flat dark
    // blue tint takes its place.
    if (engine::UiSystem* ui = engine::UiSystem::current())
        image->texture = UiArt(ui->textures()).Gradient("Textures/night_sky", SKY_TOP, SKY_BOTTOM);
    else
        image->color = {0.08f, 0.1f, 0.2f, 1};
    return canvas;
}
