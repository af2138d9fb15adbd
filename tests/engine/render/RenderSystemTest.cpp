// The render system over the null renderer: uploads, recolours and draws what is enabled.
#include <gtest/gtest.h>

#include "engine/render/Camera.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderSystem.h"
#include "engine/scene/World.h"
#include "support/Probe.h"

namespace {

// Runs a real `RenderSystem` on a small world and reads the outcome from the null renderer's
// counters and mesh table. Tests build nodes with `cube`, call `frame` to upload and draw, then
// look at the statistics of that frame. The system refers to the world and the renderer, so it is
// declared after them and destroyed before them.
struct Fixture {
    engine::World world;
    engine::NullRenderer renderer;
    engine::RenderSystem system{world, renderer};

    engine::SceneNode* cube(const char* name) {
        engine::SceneNode* n = world.createNode(name);
        n->addComponent<engine::MeshFilter>(engine::unitCube());
        n->addComponent<engine::MeshRenderer>();
        return n;
    }
    void frame() {
        system.render3d();
        system.endFrame();
    }
};

} // namespace

TEST(RenderSystem, DrawsEnabledMeshesForTheMainCamera) {
    Fixture f;
    f.cube("a");
    engine::SceneNode* b = f.cube("b");
    f.frame();
    EXPECT_EQ(f.renderer.stats().meshDraws, 0u) << "no camera, nothing drawn";

    f.world.createNode("cam")->addComponent<engine::Camera>();
    f.frame();
    // The counters describe the latest frame and do not add up over frames: two draws here, one
    // after the next frame.
    EXPECT_EQ(f.renderer.stats().meshDraws, 2u);
    b->setActive(false);
    f.frame();
    EXPECT_EQ(f.renderer.stats().meshDraws, 1u);
}

TEST(RenderSystem, ClonesGetTheirOwnMeshAndRecolourIndependently) {
    Fixture f;
    f.world.createNode("cam")->addComponent<engine::Camera>();
    engine::SceneNode* a = f.cube("a");
    // The copy is made before the first frame, so neither filter has a GPU mesh yet and the same
    // frame has to give each its own.
    engine::SceneNode* copy = f.world.instantiate(*a);
    f.frame();
    auto* fa = a->getComponent<engine::MeshFilter>();
    auto* fc = copy->getComponent<engine::MeshFilter>();
    ASSERT_TRUE(fa->gpuMesh);
    ASSERT_TRUE(fc->gpuMesh);
    EXPECT_NE(fa->gpuMesh, fc->gpuMesh);

    fa->setAllColors({10, 20, 30, 255});
    ASSERT_FALSE(fa->mesh().colors.empty());
    EXPECT_EQ(fa->mesh().colors.front(), (engine::Rgba8{10, 20, 30, 255}));
    EXPECT_NE(fc->mesh().colors.empty() ? engine::Rgba8{} : fc->mesh().colors.front(),
              (engine::Rgba8{10, 20, 30, 255}));
    f.frame();
    // The recolour raised the filter's colour version; the frame brings the uploaded version level
    // with it, which shows the new colours went to the renderer.
    EXPECT_EQ(fa->uploadedColorVersion, fa->colorVersion());
    EXPECT_FALSE(fa->setColors(std::vector<engine::Rgba8>(3))) << "a colour per vertex or nothing";
}

TEST(RenderSystem, ADestroyedMeshFilterFreesItsGpuMesh) {
    Fixture f;
    f.world.createNode("cam")->addComponent<engine::Camera>();
    engine::SceneNode* a = f.cube("a");
    f.frame();
    // Copied out first, because the filter that holds the id is gone after the destroy.
    const engine::MeshId id = a->getComponent<engine::MeshFilter>()->gpuMesh;
    // A cube has 6 faces with 4 vertices each.
    EXPECT_EQ(f.renderer.meshVertexCount(id), 24u);
    f.world.destroy(a);
    // Carries out the requested destroy, so it has to come before the check that the mesh is
    // freed.
    f.world.runDestroys();
    EXPECT_EQ(f.renderer.meshVertexCount(id), 0u);
    f.frame();
    EXPECT_EQ(f.renderer.stats().meshDraws, 0u);
}

TEST(RenderSystem, EachCameraShowsTheLayersOfItsMaskOverTheMainOne) {
    Fixture f;
    engine::SceneNode* mainNode = f.world.createNode("main");
    mainNode->setTag("MainCamera");
    auto* main = mainNode->addComponent<engine::Camera>();
    f.cube("scene");
    engine::SceneNode* overlayOnly = f.cube("logo");
    overlayOnly->setLayer(8);
    f.frame();
    EXPECT_EQ(f.renderer.stats().views, 1u);
    EXPECT_EQ(f.renderer.stats().meshDraws, 2u) << "the default mask shows every layer";

    // Takes layer 8 away from the main camera and keeps its other layers; otherwise the logo would
    // be drawn in both views, three draws in all.
    main->cullingMask &= ~engine::Camera::layerBit(8);
    auto* overlay = f.world.createNode("overlay")->addComponent<engine::Camera>();
    overlay->depth = 1;
    overlay->cullingMask = engine::Camera::layerBit(8);
    f.frame();
    EXPECT_EQ(f.renderer.stats().views, 2u);
    // The main view draws the scene cube and the overlay draws the logo.
    EXPECT_EQ(f.renderer.stats().meshDraws, 2u) << "each mesh in exactly one view";

    overlay->cullingMask = 0;
    // The main camera still lacks layer 8, so emptying the overlay's mask leaves only the scene
    // cube.
    f.frame();
    EXPECT_EQ(f.renderer.stats().meshDraws, 1u) << "the logo layer is shown by no camera";
}
