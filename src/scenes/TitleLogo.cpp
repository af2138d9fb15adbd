// TitleLogo: the letters, the logo camera and the logo's components.
#include "scenes/TitleLogo.h"

#include <cstring>
#include <string>

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/scene/World.h"
#include "presentation/LogoCamera.h"
#include "presentation/LogoPlacement.h"
#include "presentation/StackLogo.h"
#include "scenes/PixelFont.h"

using engine::SceneNode;
using engine::Vec3;

namespace {

/// Far above the game, so nothing of the tower's world comes near it.
constexpr Vec3 kRigOrigin{0.0f, 500.0f, 0.0f};
/// The logo camera looks a little down and from the left, so the letters' tops and left sides show.
constexpr Vec3 kCameraEuler{12.0f, 14.0f, 0.0f};
constexpr float kCameraDistance = 40.0f;

engine::Material letterMaterial() {
    engine::Material m;
    m.useVertexColors = true;
    m.lit = true;
    return m;
}

engine::Camera* addLogoCamera(engine::World& world, engine::Scene& scene) {
    SceneNode* node = world.createNode("LogoCamera", nullptr, &scene);
    node->setEulerAngles(kCameraEuler);
    node->setPosition(kRigOrigin - node->forward() * kCameraDistance);
    auto* camera = node->addComponent<engine::Camera>();
    camera->orthographic = true;
    camera->orthographicSize = TitleLogo::CAMERA_HALF_HEIGHT;
    camera->nearClip = 1.0f;
    camera->farClip = 2.0f * kCameraDistance;
    camera->depth = 1;
    camera->cullingMask = engine::Camera::layerBit(TitleLogo::LAYER);
    return camera;
}

/// The rim's own colour: its material ignores the vertex colours the logo's pulse writes.
engine::Material rimMaterial() {
    engine::Material m;
    m.color = TitleLogo::RIM_COLOR;
    m.useVertexColors = false;
    m.lit = false;
    return m;
}

} // namespace

void TitleLogo::AddMark(engine::World& world, SceneNode& root) {
    const int count = static_cast<int>(std::strlen(WORD));
    constexpr float kAdvance = PixelFont::WIDTH + 1.0f;
    const float first = -(static_cast<float>(count) - 1.0f) * kAdvance * 0.5f;
    for (int i = 0; i < count; ++i) {
        const char letter = WORD[i];
        SceneNode* n = world.createNode(std::string("Letter") + letter, &root);
        n->setLayer(LAYER);
        n->setLocalPosition({first + static_cast<float>(i) * kAdvance, 0, 0});
        n->addComponent<engine::MeshFilter>(PixelFont::LetterMesh(letter, LETTER_DEPTH));
        n->addComponent<engine::MeshRenderer>(letterMaterial());
        // A dark border round each letter keeps the pulsing colours readable on any sky.
        SceneNode* rim = world.createNode("Rim", n);
        rim->setLayer(LAYER);
        rim->addComponent<engine::MeshFilter>(
            PixelFont::RimMesh(letter, LETTER_DEPTH, RIM_WIDTH, 0.5f, 0.3f));
        rim->addComponent<engine::MeshRenderer>(rimMaterial());
    }
}

StackLogo* TitleLogo::Build(engine::World& world, engine::Scene& scene, engine::Camera& sceneCamera,
                            SceneNode* towerTop) {
    sceneCamera.cullingMask &= ~engine::Camera::layerBit(LAYER);
    engine::Camera* camera = addLogoCamera(world, scene);

    // The rig faces the world's -Z; the logo root below it sways in the rig's frame.
    SceneNode* rig = world.createNode("LogoRig", nullptr, &scene);
    rig->setPosition(kRigOrigin);
    SceneNode* root = world.createNode("StackLogo", rig);
    root->setLayer(LAYER);
    AddMark(world, *root);
    auto* placement = root->addComponent<LogoPlacement>();
    placement->m_logoCamera = camera;
    placement->m_sceneCamera = &sceneCamera;
    placement->m_towerTop = towerTop;
    placement->m_depth = kCameraDistance;
    auto* logo = root->addComponent<StackLogo>();
    logo->m_mat = letterMaterial();
    camera->node()->addComponent<LogoCamera>()->m_logo = root;
    return logo;
}
