// The home page and a perfect drop drawn through GL on the offscreen driver: the 3D title logo in
// its band above the tower (and no flat title), and the sparkles of a perfect drop, by pixels.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <iostream>

#include "core/PlayerPrefs.h"
#include "engine/anim/SkeletonSystem.h"
#include "engine/host/App.h"
#include "engine/particles/ParticleSystem.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageIo.h"
#include "engine/render/MeshFilter.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "engine/scene/World.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "game/MovingTile.h"
#include "game/TheStack.h"
#include "presentation/BackgroundHandler.h"
#include "presentation/StackLogo.h"
#include "scenes/GamePages.h"
#include "scenes/IngameScene.h"
#include "scenes/UiScenes.h"
#include "support/GlScreenshotContext.h"

namespace {

using engine::Rgba8;
using engine::Vec2;
using engine::Vec3;

constexpr int kWidth = 360;
constexpr int kHeight = 640;

/// Box in image pixels (origin top left), clamped to the image.
struct Box {
    int x0, y0, x1, y1;
};

template <class Test> int count(const engine::Image& image, Box b, Test test) {
    int n = 0;
    for (int y = std::max(0, b.y0); y < std::min(image.height, b.y1); ++y)
        for (int x = std::max(0, b.x0); x < std::min(image.width, b.x1); ++x)
            n += test(image.at(x, y)) ? 1 : 0;
    return n;
}

/// The logo's lit letters: blue to cyan with next to no red, unlike the skies and every tile colour
/// (even the periwinkle tiles in shade keep a good deal of red).
bool logoColoured(Rgba8 c) {
    return c.b >= 90 && c.r < 40 && c.b > c.r + 60;
}

bool sparkleBright(Rgba8 c) {
    return c.r >= 235 && c.g >= 225 && c.b >= 200;
}

std::string savePath(const char* name) {
    const char* dir = std::getenv("BRICKLOFT_SCREENSHOT_DIR");
    return (std::filesystem::path(dir ? dir : ::testing::TempDir()) / name).string();
}

/// The game scene with its pages in the shipped frame order, drawn through the GL renderer.
struct GlGame {
    engine::LogCapture log;
    engine::MemoryPreferenceStore prefs;
    engine::World world;
    engine::HeadlessBackend backend;
    engine::PhysicsSystem physics{world};
    engine::UiSystem ui{world};
    engine::RenderSystem render;
    engine::SkeletonSystem skeletons{world};
    engine::ParticleSystem particles;
    engine::App app{world, backend};

    explicit GlGame(engine::GlRenderer& gl) : render(world, gl), particles(world, render) {
        engine::Time::reset();
        engine::Input::reset();
        PlayerPrefs::Install(&prefs);
        render.setUiDrawList(&ui.drawList());
        app.addSystem(&physics);
        app.addSystem(&ui);
        app.addSystem(&render);
        app.addSystem(&skeletons);
        app.addSystem(&particles);
        UiScenes::Register(world, ui, GamePages::All());
        IngameScene::Register(world);
        world.loadSceneNow(IngameScene::NAME);
        // The dusk sky: a cool top that is neither the logo's blue nor its cyan.
        if (auto* sky = world.findObjectOfType<BackgroundHandler>()) sky->m_nTestBackground = 0;
    }
    ~GlGame() { PlayerPrefs::Install(nullptr); }
    void frames(int n) { app.run(static_cast<std::uint64_t>(n)); }
};

/// The logo's letters on screen now, in image pixels (origin top left).
Box logoBox(const StackLogo& logo, int height) {
    const engine::Camera* camera = nullptr;
    for (engine::Camera* c : engine::Camera::enabledCameras())
        if (c != engine::Camera::main()) camera = c;
    Vec2 lo(1e9f), hi(-1e9f);
    for (const auto& m : logo.m_meshes)
        for (const Vec3& p : m->mesh().positions) {
            const Vec3 s = camera->worldToScreenPoint(Vec3(m->node()->localToWorld() * engine::Vec4(p, 1)));
            lo = glm::min(lo, Vec2(s));
            hi = glm::max(hi, Vec2(s));
        }
    return {static_cast<int>(lo.x), height - static_cast<int>(hi.y), static_cast<int>(hi.x) + 1,
            height - static_cast<int>(lo.y) + 1};
}

TEST(TitleLogoScreenshot, TheHomePageShowsThe3DLogoAboveTheTowerAndNoFlatTitle) {
    test_support::GlScreenshotContext context(kWidth, kHeight);
    if (!context.ready()) GTEST_SKIP() << context.skipReason();
    GlGame game(context.renderer());
    game.frames(200); // the tower has risen, the logo has glided in

    engine::Image image;
    ASSERT_TRUE(context.renderer().readPixels(image));
    const std::string png = savePath("home_title_logo.png");
    EXPECT_TRUE(engine::writePng(png, image)) << png;
    std::cout << "screenshot: " << png << "\n";

    for (engine::UiText* text : game.world.findObjectsOfType<engine::UiText>())
        EXPECT_NE(text->text(), "BRICKLOFT") << "a flat title on " << text->node()->name();

    const StackLogo* logo = game.world.findObjectOfType<StackLogo>();
    ASSERT_NE(logo, nullptr);
    ASSERT_TRUE(logo->node()->activeInHierarchy());
    const Box box = logoBox(*logo, image.height);
    EXPECT_GE(box.x0, 0);
    EXPECT_LE(box.x1, image.width);
    EXPECT_GE(box.y0, 0);
    EXPECT_LT(box.y1, image.height / 2) << "in the upper half";
    const int area = (box.x1 - box.x0) * (box.y1 - box.y0);
    const int letters = count(image, box, logoColoured);
    EXPECT_GT(letters, area / 5) << "the letters fill their box like pixel letters do";

    // Outside the logo's box, nothing of its colours: not on the tower, not in the sky.
    const int everywhere = count(image, {0, 0, image.width, image.height}, logoColoured);
    EXPECT_LT(everywhere - letters, letters / 50);

    // The letters pulse: a second later they have another mix of blue and cyan.
    auto cyanShare = [&](const engine::Image& img) {
        long g = 0, b = 0;
        for (int y = box.y0; y < box.y1; ++y)
            for (int x = box.x0; x < box.x1; ++x)
                if (const Rgba8 c = img.at(x, y); logoColoured(c)) {
                    g += c.g;
                    b += c.b;
                }
        return b ? static_cast<double>(g) / static_cast<double>(b) : 0.0;
    };
    const double before = cyanShare(image);
    game.frames(45);
    engine::Image later;
    ASSERT_TRUE(context.renderer().readPixels(later));
    EXPECT_GT(std::abs(cyanShare(later) - before), 0.08) << "green share of the letters changes";
}

TEST(TitleLogoScreenshot, APerfectDropThrowsSparklesOffTheSnappedTile) {
    test_support::GlScreenshotContext context(kWidth, kHeight);
    if (!context.ready()) GTEST_SKIP() << context.skipReason();
    GlGame game(context.renderer());
    game.frames(200);
    engine::Input::injectTap({kWidth * 0.5f, kHeight * 0.4f}); // the home page's backdrop
    game.frames(40);
    TheStack& stack = *TheStack::instance;
    ASSERT_TRUE(stack.m_bStarted);

    engine::Image before;
    ASSERT_TRUE(context.renderer().readPixels(before));
    engine::SceneNode* tile = stack.MovingTile();
    game_test::offsetMovingTile(stack, 0); // the tap of the next frame drops it right here
    engine::Input::injectTap({kWidth * 0.5f, kHeight * 0.4f});
    game.frames(4);
    ASSERT_EQ(stack.m_nCombo, 1) << "perfect";

    engine::Image image;
    ASSERT_TRUE(context.renderer().readPixels(image));
    const std::string png = savePath("perfect_drop_sparkles.png");
    EXPECT_TRUE(engine::writePng(png, image)) << png;
    std::cout << "screenshot: " << png << "\n";

    // Around the snapped tile's top, a spray of near-white stars that was not there before.
    const Vec3 top = engine::Camera::main()->worldToScreenPoint(tile->position());
    const int cx = static_cast<int>(top.x), cy = image.height - static_cast<int>(top.y);
    const Box around{cx - 110, cy - 140, cx + 110, cy + 40};
    const int sparkles = count(image, around, sparkleBright);
    const int earlier = count(before, around, sparkleBright);
    EXPECT_GT(sparkles, earlier + 60) << "bright pixels: " << earlier << " before, " << sparkles << " after";
}

} // namespace
