// Draws a real frame through GL on the offscreen driver and checks the pixels and the PNG.
#include "engine/render/GlRenderer.h"
#include "engine/math/Euler.h"
#include "engine/platform/Window.h"
#include "engine/render/CameraView.h"
#include "engine/render/ImageIo.h"

#include <gtest/gtest.h>

#include <SDL2/SDL.h>

#include <filesystem>
#include <glm/gtc/matrix_transform.hpp>

namespace engine {
namespace {

constexpr int width = 160;
constexpr int height = 120;

bool near(Rgba8 a, Rgba8 b, int tolerance = 2) {
    return std::abs(a.r - b.r) <= tolerance && std::abs(a.g - b.g) <= tolerance &&
           std::abs(a.b - b.b) <= tolerance;
}

::testing::AssertionResult pixelIs(const Image& image, int x, int y, Rgba8 expected, int tolerance = 2) {
    const Rgba8 got = image.at(x, y);
    if (near(got, expected, tolerance)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << "pixel (" << x << ", " << y << ") is " << int(got.r) << "," << int(got.g) << "," << int(got.b)
           << " instead of " << int(expected.r) << "," << int(expected.g) << "," << int(expected.b);
}

/// A unit cube whose face towards a camera looking along +Z is red and the opposite face blue, so a
/// wrong winding or culling convention shows as blue in the middle.
MeshData frontRedBackBlueCube() {
    MeshData cube = unitCube();
    for (std::size_t i = 0; i < cube.vertexCount(); ++i) {
        if (cube.normals[i].z < -0.5f)
            cube.colors[i] = {255, 0, 0, 255};
        else if (cube.normals[i].z > 0.5f)
            cube.colors[i] = {0, 0, 255, 255};
        else
            cube.colors[i] = {0, 255, 0, 255};
    }
    return cube;
}

TEST(GlRenderer, DrawsCubeAndQuadsOffscreenAndSavesPng) {
    WindowConfig config;
    config.width = width;
    config.height = height;
    config.hidden = true;
    config.highDpi = false;
    config.msaaSamples = 0; // exact edges make the pixel checks independent of the driver's resolve
    auto window = Window::create(config);
    if (!window) GTEST_SKIP() << "no GL context on this video driver (SDL_VIDEODRIVER=offscreen expected)";
    auto renderer = GlRenderer::create();
    ASSERT_NE(renderer, nullptr) << "the context exists but the renderer could not start";
    ASSERT_EQ(window->drawableWidth(), width);
    ASSERT_EQ(window->drawableHeight(), height);

    const MeshId cube = renderer->createMesh(frontRedBackBlueCube());
    ASSERT_TRUE(cube);
    const std::uint8_t yellowTexels[2 * 2 * 4] = {255, 255, 0, 255, 255, 255, 0, 255,
                                                  255, 255, 0, 255, 255, 255, 0, 255};
    const TextureId yellow = renderer->createTexture(2, 2, yellowTexels, false);
    ASSERT_TRUE(yellow);

    CameraView camera;
    camera.setViewport({0, 0, width, height});
    camera.setPose({0, 0, -10}, Quat(1, 0, 0, 0));
    camera.setOrthographic(2.0f, 0.1f, 100.0f);

    const Rgba clear{0.2f, 0.4f, 0.6f, 1};
    FrameDesc frame;
    frame.width = width;
    frame.height = height;
    frame.clearColor = clear;
    renderer->beginFrame(frame);
    renderer->beginView(camera.viewDesc(Lighting{}));
    Material unlit;
    unlit.lit = false;
    // Half the vertical extent is 2, so the unit cube covers the middle quarter of the height.
    renderer->drawMesh(cube, Mat4(1), unlit);
    renderer->drawQuad(yellow, Rect{0, 0, 20, 10}, Rgba(1, 1, 1, 1));           // top left
    renderer->drawQuad(TextureId{}, Rect{140, 0, 20, 10}, Rgba(0, 0, 0, 0.5f)); // top right, half-black
    renderer->endFrame();
    EXPECT_EQ(renderer->stats().meshDraws, 1u);
    EXPECT_EQ(renderer->stats().quads, 2u);
    EXPECT_EQ(renderer->stats().skippedDraws, 0u);

    Image image;
    ASSERT_TRUE(renderer->readPixels(image));
    ASSERT_EQ(image.width, width);
    ASSERT_EQ(image.height, height);
    const Rgba8 clear8 = toRgba8(clear);
    EXPECT_TRUE(pixelIs(image, width / 2, height / 2, {255, 0, 0, 255})) << "the cube's front face";
    EXPECT_TRUE(pixelIs(image, width - 1, height - 1, clear8)) << "bottom-right corner";
    EXPECT_TRUE(pixelIs(image, width / 2, height / 2 + 20, clear8)) << "below the cube";
    EXPECT_TRUE(pixelIs(image, 5, 5, {255, 255, 0, 255})) << "textured quad at the top left";
    EXPECT_TRUE(pixelIs(image, 150, 5,
                        {static_cast<std::uint8_t>(clear8.r / 2), static_cast<std::uint8_t>(clear8.g / 2),
                         static_cast<std::uint8_t>(clear8.b / 2), 255}))
        << "half-transparent black quad";
    EXPECT_TRUE(pixelIs(image, 5, height - 5, clear8)) << "bottom left, where no quad is";

    // Recolouring the mesh shows in the next frame; a lit draw and a gradient background work too.
    std::vector<Rgba8> white(renderer->meshVertexCount(cube), Rgba8{255, 255, 255, 255});
    ASSERT_TRUE(renderer->updateMeshColors(cube, white));
    frame.gradientBackground = true;
    frame.backgroundTop = {1, 1, 1, 1};
    frame.backgroundBottom = {0, 0, 0, 1};
    Lighting lighting;
    lighting.lightCount = 1;
    lighting.lights[0].direction = {0, 0, 1}; // shining along +Z onto the front face
    lighting.ambient = {0, 0, 0, 1};
    lighting.rim = 0;
    lighting.hemisphere = 0;
    renderer->beginFrame(frame);
    renderer->beginView(camera.viewDesc(lighting));
    Material lit;
    lit.color = {0, 1, 0, 1};
    renderer->drawMesh(cube, glm::scale(Mat4(1), Vec3(2, 1, 1)), lit);
    renderer->endFrame();
    ASSERT_TRUE(renderer->readPixels(image));
    EXPECT_TRUE(pixelIs(image, width / 2, height / 2, {0, 255, 0, 255})) << "fully lit green front face";
    EXPECT_TRUE(pixelIs(image, width / 2 + 25, height / 2, {0, 255, 0, 255}))
        << "the X scale of 2 widens the cube";
    EXPECT_TRUE(pixelIs(image, 2, 1, {255, 255, 255, 255}, 3)) << "gradient top";
    EXPECT_TRUE(pixelIs(image, 2, height - 1, {0, 0, 0, 255}, 3)) << "gradient bottom";
    const Rgba8 middle = image.at(2, height / 2);
    EXPECT_NEAR(middle.r, 128, 6) << "gradient middle";

    const auto dir = std::filesystem::path(::testing::TempDir()) / "brickloft_gl_test";
    std::filesystem::create_directories(dir);
    const std::string path = (dir / "frame.png").string();
    ASSERT_TRUE(renderer->savePng(path));
    Image decoded;
    ASSERT_TRUE(loadImage(path, decoded));
    EXPECT_EQ(decoded.width, width);
    EXPECT_EQ(decoded.height, height);
    EXPECT_EQ(decoded.pixels, image.pixels);

    // A mesh destroyed after it was submitted is skipped when the frame is drawn, not drawn from
    // freed buffers.
    const MeshId doomed = renderer->createMesh(unitCube());
    renderer->beginFrame(frame);
    renderer->beginView(camera.viewDesc(lighting));
    renderer->drawMesh(doomed, Mat4(1), unlit);
    renderer->destroyMesh(doomed);
    renderer->endFrame();
    EXPECT_EQ(renderer->stats().skippedDraws, 1u);
    ASSERT_TRUE(renderer->readPixels(image));
    EXPECT_TRUE(pixelIs(image, width / 2, height / 2, image.at(2, height / 2), 3)) << "only the background";

    // The window delivers queued events through the conversion and presents without trouble.
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    ASSERT_EQ(SDL_PushEvent(&quit), 1);
    PlatformEvents events;
    window->pollEvents(events);
    EXPECT_TRUE(events.quit);
    window->present();

    renderer->destroyMesh(cube);
    renderer->destroyTexture(yellow);
    renderer.reset();
}

TEST(GlRenderer, EachBillboardBatchIsOneDrawFacingTheCameraBehindNearerMeshes) {
    WindowConfig config;
    config.width = width;
    config.height = height;
    config.hidden = true;
    config.highDpi = false;
    config.msaaSamples = 0;
    auto window = Window::create(config);
    if (!window) GTEST_SKIP() << "no GL context on this video driver (SDL_VIDEODRIVER=offscreen expected)";
    auto renderer = GlRenderer::create();
    ASSERT_NE(renderer, nullptr);

    // A camera turned about Y and tilted down: a billboard must still show as an upright square.
    CameraView camera;
    camera.setViewport({0, 0, width, height});
    camera.setOrthographic(2.0f, 0.1f, 100.0f);
    const Quat turn = quatFromEuler({30, 45, 0});
    camera.setPose(turn * Vec3(0, 0, -10), turn);
    const MeshId cube = renderer->createMesh(frontRedBackBlueCube());

    FrameDesc frame;
    frame.width = width;
    frame.height = height;
    frame.clearColor = {0, 0, 0, 1};
    renderer->beginFrame(frame);
    Lighting unlit;
    renderer->beginView(camera.viewDesc(unlit));
    // A small cube in front of the right square hides its middle.
    const Vec3 right = turn * Vec3(1, 0, 0), toCamera = turn * Vec3(0, 0, -1);
    Material flat;
    flat.lit = false;
    renderer->drawMesh(cube, glm::scale(glm::translate(Mat4(1), right + toCamera * 2.0f), Vec3(0.3f)), flat);
    const Billboard white[] = {{-right, 1.0f, 0.0f, {255, 255, 255, 255}}};
    const Billboard magenta[] = {{right, 1.0f, 0.7f, {255, 0, 255, 255}},
                                 {Vec3(0, 1.5f, 0), 0.2f, 0, {255, 0, 255, 255}}};
    renderer->drawBillboards(white, {TextureId{}, BlendMode::Additive});
    renderer->drawBillboards(magenta, {TextureId{}, BlendMode::Alpha});
    renderer->drawBillboards({}, {TextureId{}, BlendMode::Additive});
    renderer->endFrame();
    EXPECT_EQ(renderer->stats().billboardDraws, 2u) << "the empty batch is ignored";
    EXPECT_EQ(renderer->stats().billboards, 3u);
    EXPECT_EQ(renderer->stats().drawCalls, 1u + 2u) << "the cube, then one draw per batch";

    Image image;
    ASSERT_TRUE(renderer->readPixels(image));
    const auto at = [&](const Vec3& world) {
        const Vec3 s = camera.worldToScreen(world);
        return image.at(static_cast<int>(s.x), height - 1 - static_cast<int>(s.y));
    };
    // One world unit is height / 4 pixels; the white square's corners stay inside its upright
    // bounds whatever the camera's turn.
    EXPECT_TRUE(near(at(-right), {255, 255, 255, 255}, 3));
    const Vec3 up = turn * Vec3(0, 1, 0);
    EXPECT_TRUE(near(at(-right + up * 0.4f + right * 0.4f), {255, 255, 255, 255}, 3))
        << "a camera-facing square";
    EXPECT_TRUE(near(at(-right + up * 0.6f), {0, 0, 0, 255}, 3)) << "and no larger";
    const Rgba8 hidden = at(right);
    EXPECT_FALSE(near(hidden, {255, 0, 255, 255}, 40)) << "the nearer cube hides the magenta square's middle";
    EXPECT_GT(hidden.r + hidden.g, 200) << "it shows the cube";
    EXPECT_TRUE(near(at(right + up * 0.45f), {255, 0, 255, 255}, 3)) << "around the cube, the square shows";
    renderer->destroyMesh(cube);
    renderer.reset();
}

} // namespace
} // namespace engine
