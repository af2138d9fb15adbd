// LogoScene: the brand mark over a small tower of tiles, the maker's name below, and the sting.
#include "scenes/LogoScene.h"

#include <string>

#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "engine/audio/AudioEmitter.h"
#include "engine/render/Camera.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "engine/ui/Slider.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiSystem.h"
#include "presentation/LogoMark.h"
#include "scenes/PixelFont.h"
#include "scenes/SceneBackdrop.h"
#include "scenes/SceneDressing.h"
#include "scenes/TitleLogo.h"
#include "scenes/kit/PageKit.h"
#include "scenes/kit/UiBuilder.h"
#include "scenes/sounds/SoundBank.h"
#include "ui/PWLogoHandler.h"

namespace {

/// The home logo's camera angle: the letters' tops and left sides show, as they do at home.
constexpr engine::Vec3 kCameraEuler{12.0f, 14.0f, 0.0f};
constexpr float kCameraDistance = 40.0f;

/// The sky, and the brand mark the home screen shows too, held still and pulsing.
void addMark(engine::World& world, engine::Scene& scene) {
    // The game scene's light on the letters, so they are the colours the home screen shows.
    SceneDressing::AddLights(world, scene);
    engine::SceneNode* eye = world.createNode("LogoCamera", nullptr, &scene);
    eye->setEulerAngles(kCameraEuler);
    eye->setPosition(-eye->forward() * kCameraDistance);
    auto* camera = eye->addComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = TitleLogo::CAMERA_HALF_HEIGHT;
    camera->nearClip = 1.0f;
    camera->farClip = 2.0f * kCameraDistance;
    camera->gradientBackground = true;
    camera->backgroundTop = engine::toRgba(SceneBackdrop::SKY_TOP);
    camera->backgroundBottom = engine::toRgba(SceneBackdrop::SKY_BOTTOM);

    engine::SceneNode* root = world.createNode("BrandMark", nullptr, &scene);
    root->setLayer(TitleLogo::LAYER);
    TitleLogo::AddMark(world, *root);
    auto* mark = root->addComponent<LogoMark>();
    mark->m_camera = camera;
    const float count = static_cast<float>(std::char_traits<char>::length(TitleLogo::WORD));
    mark->m_vSize = {count * (PixelFont::WIDTH + 1.0f) - 1.0f + 2.0f * TitleLogo::RIM_WIDTH,
                     PixelFont::HEIGHT + 2.0f * TitleLogo::RIM_WIDTH};
    mark->Place();
}

/// The brand's sting as the mark comes up, unless the player has switched the effects off.
void playSting(engine::World& world, engine::Scene& scene) {
    if (PlayerPrefs::GetInt(PrefKeys::SOUND, 1) == 0) return;
    auto* emitter = world.createNode("Sting", nullptr, &scene)->addComponent<engine::AudioEmitter>();
    emitter->source().setClip(PW::SoundBank::Sting());
    emitter->source().play();
}

} // namespace

void LogoScene::Build(engine::World& world, engine::Scene& scene) {
    SceneBackdrop::AddBoot(world, scene);
    addMark(world, scene);
    playSting(world, scene);
    engine::SceneNode* canvas = SceneBackdrop::AddCanvas(world, scene, "LogoCanvas", false);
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
    b.Label(canvas, "Tagline", "stack it high", 32, {0, 255}, {600, 50}, {0.72f, 0.80f, 0.95f, 1});
    b.Label(canvas, "Maker", "PEXWOOD GAMES", 28, {0, -520}, {600, 50}, {0.55f, 0.63f, 0.80f, 1}, true);
    // Shown only if the game takes longer to load than the logo is up.
    engine::Slider* meter = PageKit::Meter(b, canvas, "Meter", {0, -300}, {360, 20});
    meter->node()->setActive(false);

    auto* handler = world.createNode("LogoHandler", nullptr, &scene)->addComponent<PWLogoHandler>();
    handler->m_meter = meter;
}
