// The game scene drawn through GL on the offscreen driver: the palette where the tower stands, the
// background gradient in the corners.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>

#include "engine/platform/Window.h"
#include "engine/render/Camera.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/ImageIo.h"
#include "game/TheStack.h"
#include "scenes/IngameScene.h"
#include "services/ads/PWAdsHandler.h"
#include "support/GameHostFixture.h"
#include "support/GlScreenshotContext.h"

namespace {

using engine::Rgba8;
using engine::Vec3;

constexpr int kWidth = 360;
constexpr int kHeight = 640;

/// Hue without brightness: lit faces keep the proportions of their colour's channels.
engine::Vec3 chroma(Rgba8 c) {
    const float sum = std::max(1.0f, static_cast<float>(c.r + c.g + c.b));
    return {c.r / sum, c.g / sum, c.b / sum};
}

/// The palette entry whose hue is nearest, and how near (0 = the same proportions).
std::pair<int, float> nearestPaletteEntry(Rgba8 c) {
    int best = 0;
    float bestDistance = 1e9f;
    for (int i = 0; i < 4; ++i) {
        const float d = glm::distance(chroma(c), chroma(IngameScene::PALETTE[i]));
        if (d < bestDistance) {
            bestDistance = d;
            best = i;
        }
    }
    return {best, bestDistance};
}

/// How far a hue is from the palette's loop P0 -> P1 -> P2 -> P3 -> P0, where the tile colours lie.
float distanceFromPaletteLoop(Rgba8 c) {
    const Vec3 p = chroma(c);
    float best = 1e9f;
    for (int i = 0; i < 4; ++i) {
        const Vec3 a = chroma(IngameScene::PALETTE[i]);
        const Vec3 b = chroma(IngameScene::PALETTE[(i + 1) % 4]);
        const float t = std::clamp(glm::dot(p - a, b - a) / glm::dot(b - a, b - a), 0.0f, 1.0f);
        best = std::min(best, glm::distance(p, a + (b - a) * t));
    }
    return best;
}

bool near(Rgba8 a, Rgba8 b, int tolerance) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

TEST(IngameScreenshot, ThePaletteClimbsTheTowerOverTheGradientBackground) {
    test_support::GlScreenshotContext context(kWidth, kHeight);
    if (!context.ready()) GTEST_SKIP() << context.skipReason();
    engine::GlRenderer* gl = &context.renderer();
    engine::Window* window = &context.window();
    const float w0 = static_cast<float>(window->drawableWidth());
    const float h0 = static_cast<float>(window->drawableHeight());

    {
        test_support::GameHostFixture g(test_support::headlessOptions(), {.window = window, .renderer = gl});
        ASSERT_TRUE(g.playUntilHome(0));
        // The banner strip would cover the bottom corners and the tower's foot: no banner here.
        PWAdsHandler::Instance()->HideBanner();
        PWAdsHandler::Instance()->NoBanner = true;
        g.tapAt({w0 * 0.5f, h0 * 0.3f}); // the run starts: the home page gives way to the HUD
        g.run(150);                      // the tower has risen into place

        engine::Image image;
        ASSERT_TRUE(gl->readPixels(image));
        const std::string png = (std::filesystem::path(::testing::TempDir()) / "ingame_scene.png").string();
        EXPECT_TRUE(engine::writePng(png, image)) << png;
        const int w = image.width, h = image.height;
        ASSERT_EQ(w, window->drawableWidth());

        // The gradient: the top colour in the top corners, the bottom colour in the bottom ones.
        engine::Camera* camera = engine::Camera::main();
        ASSERT_NE(camera, nullptr);
        const Rgba8 top = engine::toRgba8(camera->backgroundTop);
        const Rgba8 bottom = engine::toRgba8(camera->backgroundBottom);
        for (int x : {1, w - 2}) {
            EXPECT_TRUE(near(image.at(x, 1), top, 4)) << "top corner at x " << x;
            EXPECT_TRUE(near(image.at(x, h - 2), bottom, 4)) << "bottom corner at x " << x;
        }

        // Down the tower's axis the tiles show every palette colour in turn; nothing there is
        // background.
        TheStack& stack = *TheStack::instance;
        engine::SceneNode* tower = stack.node();
        std::array<int, 4> seen{};
        int samples = 0;
        for (float depth = 1.0f; depth < IngameScene::RING_TILES - 1; depth += 0.25f) {
            const Vec3 onAxis = tower->transformPoint({0, -depth * stack.m_fStackHeigh, 0});
            const Vec3 screen = camera->worldToScreenPoint(onAxis);
            const int px = static_cast<int>(screen.x), py = h - 1 - static_cast<int>(screen.y);
            if (px < 0 || px >= w || py < 0 || py >= h) continue;
            ++samples;
            const Rgba8 c = image.at(px, py);
            EXPECT_FALSE(near(c, image.at(1, py), 24)) << "background at (" << px << ", " << py << ")";
            EXPECT_LT(distanceFromPaletteLoop(c), 0.05f)
                << "pixel (" << px << ", " << py << ") " << int(c.r) << "," << int(c.g) << "," << int(c.b)
                << " is no tile colour";
            ++seen[static_cast<std::size_t>(nearestPaletteEntry(c).first)];
        }
        EXPECT_GT(samples, 60) << "most of the column is on screen";
        for (int i = 0; i < 4; ++i)
            EXPECT_GT(seen[static_cast<std::size_t>(i)], 2) << "palette colour P" << i;

        // The first moving tile is level 0, painted exactly P2: its lit top face keeps that hue.
        engine::SceneNode* moving = stack.MovingTile();
        const Vec3 topFace =
            camera->worldToScreenPoint(moving->position() + Vec3(0, stack.m_fStackHeigh * 0.5f, 0));
        const Rgba8 c = image.at(static_cast<int>(topFace.x), h - 1 - static_cast<int>(topFace.y));
        EXPECT_EQ(nearestPaletteEntry(c).first, 2) << int(c.r) << "," << int(c.g) << "," << int(c.b);
        EXPECT_GT(c.g, c.r + 40) << "sea green, lit";
    }
}

} // namespace
