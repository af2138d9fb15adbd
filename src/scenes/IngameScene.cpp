// IngameScene: builds the game scene's nodes and sets the look (palette, lights, background, camera).
#include "scenes/IngameScene.h"

#include "engine/math/Euler.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/Light.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "game/ComboEffect.h"
#include "game/DustPuffPool.h"
#include "game/PerfectSparkle.h"
#include "game/RemoveRubble.h"
#include "game/TheStack.h"
#include "game/TowerSkins.h"
#include "presentation/TowerFraming.h"
#include "scenes/EffectContent.h"
#include "scenes/HudCanvas.h"
#include "scenes/MascotContent.h"
#include "scenes/SceneBackdrop.h"
#include "scenes/SceneDressing.h"
#include "scenes/TitleLogo.h"
#include "scenes/kit/PageTemplate.h"
#include "scenes/pages/UIHomeMenuTemplate.h"
#include "scenes/sounds/AudioContent.h"
#include "services/GFiBManager.h"
#include "services/JffRewardedVideoListener.h"
#include "ui/pages/RunPageFlow.h"
#include "ui/pages/TapToStart.h"

using engine::Rgba;
using engine::Rgba8;
using engine::SceneNode;
using engine::Vec3;

// Coral, warm yellow, sea green (the first level) and periwinkle: the first skin of the shop.
const std::array<Rgba8, 4> IngameScene::PALETTE = TowerSkins::SKINS[0].palette;

namespace {

constexpr Vec3 kCameraEuler{32.0f, 45.0f, 0.0f};
constexpr float kCameraDistance = 30.0f;
constexpr float kCameraHalfHeight = 2.7f;

engine::Material tileMaterial() {
    engine::Material m;
    m.useVertexColors = true;
    m.lit = true;
    return m;
}

engine::Camera* addCamera(engine::World& world, engine::Scene& scene) {
    SceneNode* node = world.createNode("Main Camera", nullptr, &scene);
    node->setTag("MainCamera");
    node->setEulerAngles(kCameraEuler);
    auto* camera = node->addComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = kCameraHalfHeight;
    camera->nearClip = 1.0f;
    camera->farClip = 80.0f;
    camera->gradientBackground = true;
    camera->backgroundTop = IngameScene::SKY_TOP;
    camera->backgroundBottom = IngameScene::SKY_BOTTOM;
    // The top of the tower in the upper middle of the screen, under the home page's title band and
    // with the swinging tile's whole reach (its swing plus half a tile's diagonal) across the width.
    auto* framing = node->addComponent<TowerFraming>();
    framing->m_vTop = Vec3(0, IngameScene::ABOVE_LIMIT_Y, 0);
    framing->m_fReach = IngameScene::TILE_WIDTH * 1.65f;
    framing->m_fTileHeight = IngameScene::TILE_HEIGHT;
    framing->m_fMinHalfHeight = kCameraHalfHeight;
    framing->m_fDistance = kCameraDistance;
    framing->m_vReference = PageTemplate::kReference;
    framing->m_fTitleBand = UIHomeMenuTemplate::TITLE_BAND;
    framing->Frame();
    return camera;
}

/// The sky variants, the held light colours and the title logo above the tower.
void addDressing(engine::World& world, engine::Scene& scene, engine::Camera& camera, SceneNode* towerTop) {
    SceneDressing::AddBackgrounds(world, scene);
    SceneDressing::AddLighting(world, scene);
    TitleLogo::Build(world, scene, camera, towerTop);
}

/// The sparkle of perfect drops, the dust where rubble lands and the mascot on the waiting tile.
void addEffects(engine::World& world, engine::Scene& scene, TheStack& stack, RemoveRubble& catcher) {
    stack.m_perfectEffect = EffectContent::AddPerfectSparkle(world, scene);
    catcher.m_dust = EffectContent::AddDustPuffs(world, scene);
    stack.m_dustPuffs = catcher.m_dust;
    MascotContent::Build(world, scene);
}

SceneNode* addMarker(engine::World& world, engine::Scene& scene, const char* name, float y) {
    SceneNode* node = world.createNode(name, nullptr, &scene);
    node->setPosition({0, y, 0});
    return node;
}

/// The ring of tiles. The last child is the first moving tile, at level 0; the others stand below it
/// in ring order, child 0 on top and child n - 2 at the foot. The ring is used from child n - 2 down
/// to child 0, so the foot is always the tile that moves up next, and each tile is already painted
/// in the colour of the level it will take.
void addTiles(engine::World& world, SceneNode& tower) {
    const int n = IngameScene::RING_TILES;
    for (int i = 0; i < n; ++i) {
        SceneNode* tile = world.createNode("Tile" + std::to_string(i), &tower);
        const int depth = i == n - 1 ? 0 : i + 1;
        tile->setLocalPosition({0, -static_cast<float>(depth) * IngameScene::TILE_HEIGHT, 0});
        tile->setLocalScale({IngameScene::TILE_WIDTH, IngameScene::TILE_HEIGHT, IngameScene::TILE_WIDTH});
        tile->addComponent<engine::MeshFilter>(engine::unitCube());
        tile->addComponent<engine::MeshRenderer>(tileMaterial());
        tile->addComponent<engine::BoxCollider>();
    }
}

ComboEffect* addComboRingTemplate(engine::World& world, engine::Scene& scene) {
    SceneNode* node = world.createNode("ComboRing", nullptr, &scene);
    auto* mesh = node->addComponent<engine::MeshFilter>(
        IngameScene::ComboRingMesh(IngameScene::RING_INNER_HALF, IngameScene::RING_OUTER_HALF));
    engine::Material m;
    m.useVertexColors = true;
    m.lit = false;
    m.cullBackFaces = false;
    m.blend = engine::BlendMode::Alpha;
    node->addComponent<engine::MeshRenderer>(m);
    auto* effect = node->addComponent<ComboEffect>();
    effect->m_mesh = mesh;
    node->setActive(false);
    return effect;
}

} // namespace

void IngameScene::Register(engine::World& world) {
    world.registerScene(NAME, &IngameScene::Build);
}

void IngameScene::Build(engine::World& world, engine::Scene& scene) {
    SceneBackdrop::AddBoot(world, scene);
    // The sound players come first, so the pages find the switches restored when they open.
    PW::AudioContent::AddTo(world, scene);
    SceneDressing::AddLights(world, scene);
    engine::Camera* camera = addCamera(world, scene);

    SceneNode* above = addMarker(world, scene, "AboveLimit", ABOVE_LIMIT_Y);
    addDressing(world, scene, *camera, above);
    SceneNode* behide = addMarker(world, scene, "BehideLimit", BEHIDE_LIMIT_Y);

    SceneNode* catcher = addMarker(world, scene, "RubbleCatcher", CATCHER_Y);
    catcher->addComponent<engine::BoxCollider>()->size = Vec3(80.0f, 1.0f, 80.0f);
    auto* remover = catcher->addComponent<RemoveRubble>();

    ComboEffect* ring = addComboRingTemplate(world, scene);

    SceneNode* holder = world.createNode("Holder", nullptr, &scene);
    SceneNode* tower = world.createNode("Stack", holder);
    addTiles(world, *tower);
    auto* stack = tower->addComponent<TheStack>();
    // The skin the player selected in the shop (the game's own palette until one is); the first
    // tower of a launch brings back the one selected last time.
    TowerSkins::RestoreSelection();
    stack->m_gameColors = TowerSkins::Current().palette;
    stack->m_pStackMat = tileMaterial();
    stack->m_pAboveLimit = above;
    stack->m_pBehideLimit = behide;
    stack->m_pHolder = holder;
    stack->m_prefab = ring;
    camera->node()->getComponent<TowerFraming>()->m_stack = stack;
    stack->m_pRunFlow = tower->addComponent<RunPageFlow>();
    HudCanvas::Build(world, scene, *stack);
    addEffects(world, scene, *stack, *remover);

    world.createNode("TapToStart", nullptr, &scene)->addComponent<TapToStart>();
    // The first one survives scene loads; the ones of later loads remove themselves.
    world.createNode("AppServices", nullptr, &scene)->addComponent<GFiBManager>();
    world.createNode("RewardedVideoListener", nullptr, &scene)->addComponent<JffRewardedVideoListener>();
}

engine::MeshData IngameScene::ComboRingMesh(float innerHalf, float outerHalf) {
    engine::MeshData mesh;
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (const auto& c : corners)
        mesh.positions.push_back({c[0] * outerHalf, 0, c[1] * outerHalf});
    for (const auto& c : corners)
        mesh.positions.push_back({c[0] * innerHalf, 0, c[1] * innerHalf});
    mesh.normals.assign(mesh.positions.size(), Vec3(0, 1, 0));
    mesh.colors.assign(mesh.positions.size(), Rgba8{255, 255, 255, 255});
    for (const Vec3& p : mesh.positions)
        mesh.uvs.push_back({p.x / (2 * outerHalf) + 0.5f, p.z / (2 * outerHalf) + 0.5f});
    // One quad per side between the outer corner i, i+1 and the inner ones, front face up.
    for (std::uint32_t i = 0; i < 4; ++i) {
        const std::uint32_t j = (i + 1) % 4;
        const std::uint32_t o0 = i, o1 = j, i0 = 4 + i, i1 = 4 + j;
        mesh.indices.insert(mesh.indices.end(), {o0, i0, o1, o1, i0, i1});
    }
    return mesh;
}
