// The headless renderer: same validation and handle rules as the GL one, counters, read-back.
#include "engine/render/NullRenderer.h"
#include "engine/runtime/Log.h"

#include <gtest/gtest.h>

#include <vector>

namespace engine {
namespace {

// Exercises the renderer that needs no GL context: handle lifetime, refusal of bad input,
// per-frame counters and read-back. Resources are created first, then a frame goes through
// beginFrame, beginView, the draws and endFrame, after which stats and readPixels are examined.
// Refused creations give a handle that tests false, and draws that name destroyed resources are
// counted as skipped. The last test covers the colour conversion that the expected read-back pixel
// relies on.
TEST(NullRenderer, MeshHandlesGoStaleWhenDestroyedEvenIfTheSlotIsReused) {
    NullRenderer renderer;
    const MeshId first = renderer.createMesh(unitCube());
    ASSERT_TRUE(first);
    EXPECT_EQ(renderer.meshVertexCount(first), 24u);
    renderer.destroyMesh(first);
    EXPECT_EQ(renderer.meshVertexCount(first), 0u);
    // No other mesh is alive, so this one may take the freed slot; the handles must differ even
    // then.
    const MeshId second = renderer.createMesh(unitQuad());
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    EXPECT_EQ(renderer.meshVertexCount(first), 0u) << "the old handle does not name the new mesh";
    EXPECT_EQ(renderer.meshVertexCount(second), 4u);
    renderer.destroyMesh(first); // destroying twice is harmless
    // Still one mesh: destroying through the stale handle did not remove its successor.
    EXPECT_EQ(renderer.meshCount(), 1u);
}

TEST(NullRenderer, RejectsInvalidMeshesAndMismatchedColours) {
    LogCapture log;
    NullRenderer renderer;
    MeshData broken = unitCube();
    // Breaks two rules at once, with 37 indices and one beyond the 24 vertices, yet just one error
    // is logged.
    broken.indices.push_back(99);
    EXPECT_FALSE(renderer.createMesh(broken));
    EXPECT_EQ(log.count(LogLevel::Error), 1u);

    const MeshId cube = renderer.createMesh(unitCube());
    std::vector<Rgba8> colors(24, Rgba8{1, 2, 3, 4});
    EXPECT_TRUE(renderer.updateMeshColors(cube, colors));
    // Leaves 23 colours for 24 vertices; the count must match exactly.
    colors.pop_back();
    EXPECT_FALSE(renderer.updateMeshColors(cube, colors));
    // Float colours outside 0 to 1 are accepted; only the count and the handle can make the update
    // fail here.
    std::vector<Rgba> floats(24, Rgba(0.5f, 0.999f, 2.0f, -1.0f));
    EXPECT_TRUE(renderer.updateMeshColors(cube, floats));
    EXPECT_FALSE(renderer.updateMeshColors(MeshId{}, floats));
}

TEST(NullRenderer, TexturesTrackTheirSize) {
    NullRenderer renderer;
    // Room for 8 × 4 pixels of four bytes, which also covers the 4 × 8 update below.
    const std::vector<std::uint8_t> pixels(8 * 4 * 4, 255);
    EXPECT_FALSE(renderer.createTexture(0, 4, pixels.data()));
    EXPECT_FALSE(renderer.createTexture(4, 4, nullptr));
    const TextureId texture = renderer.createTexture(8, 4, pixels.data());
    ASSERT_TRUE(texture);
    EXPECT_EQ(renderer.textureSize(texture), Vec2(8, 4));
    // An update may change the size, and the handle stays valid.
    EXPECT_TRUE(renderer.updateTexture(texture, 4, 8, pixels.data()));
    EXPECT_EQ(renderer.textureSize(texture), Vec2(4, 8));
    renderer.destroyTexture(texture);
    EXPECT_EQ(renderer.textureSize(texture), Vec2(0, 0));
    EXPECT_FALSE(renderer.updateTexture(texture, 4, 4, pixels.data()));
}

TEST(NullRenderer, CountsDrawsAndSkipsDestroyedResources) {
    NullRenderer renderer;
    const MeshId cube = renderer.createMesh(unitCube());
    const MeshId gone = renderer.createMesh(unitCube());
    renderer.destroyMesh(gone);
    const std::uint8_t pixel[4] = {255, 255, 255, 255};
    const TextureId texture = renderer.createTexture(1, 1, pixel);
    const TextureId goneTexture = renderer.createTexture(1, 1, pixel);
    renderer.destroyTexture(goneTexture);

    FrameDesc frame;
    frame.width = 4;
    frame.height = 2;
    frame.clearColor = {1, 0.5f, 0, 1};
    renderer.beginFrame(frame);
    renderer.drawMesh(cube, Mat4(1), Material{}); // before any view: skipped
    renderer.beginView(ViewDesc{});
    renderer.drawMesh(cube, Mat4(1), Material{});
    renderer.drawMesh(gone, Mat4(1), Material{});
    Material textured;
    // A destroyed texture drops the whole draw and does not fall back to untextured. The null
    // handle is different: the quad drawn with TextureId{} below is counted.
    textured.texture = goneTexture;
    renderer.drawMesh(cube, Mat4(1), textured);
    renderer.drawQuad(texture, {0, 0, 1, 1}, Rgba(1));
    renderer.drawQuad(TextureId{}, {0, 0, 1, 1}, Rgba(1));
    renderer.drawQuad(goneTexture, {0, 0, 1, 1}, Rgba(1));
    renderer.drawNineSlice(texture, {0, 0, 10, 10}, {0.25f, 0.25f, 0.25f, 0.25f}, Rgba(1));
    renderer.endFrame();

    const RenderStats& stats = renderer.stats();
    EXPECT_EQ(stats.views, 1u);
    EXPECT_EQ(stats.meshDraws, 1u);
    // Two plain quads plus the nine-slice, which counts as 3 × 3 quads.
    EXPECT_EQ(stats.quads, 2u + 9u);
    // The draw before the view, the destroyed mesh, the mesh with the destroyed texture and the
    // quad with it.
    EXPECT_EQ(stats.skippedDraws, 4u);
    EXPECT_EQ(stats.drawCalls, 0u);

    Image image;
    ASSERT_TRUE(renderer.readPixels(image));
    ASSERT_EQ(image.width, 4);
    ASSERT_EQ(image.height, 2);
    // Read-back yields the clear colour, whatever was drawn. Green is 0.5 × 255 = 127.5, cut to
    // 127.
    EXPECT_EQ(image.at(3, 1), (Rgba8{255, 127, 0, 255}));

    renderer.beginFrame(frame);
    EXPECT_EQ(renderer.stats().meshDraws, 0u) << "counters restart with each frame";
}

TEST(NullRenderer, NoReadBackBeforeTheFirstFrame) {
    NullRenderer renderer;
    Image image;
    EXPECT_FALSE(renderer.readPixels(image));
}

TEST(ColorConversion, FloatToByteClampsAndTruncates) {
    // Truncation shows in 0.999 × 255 = 254.7, which gives 254; values outside 0 to 1 are clamped
    // to 0 or 255.
    EXPECT_EQ(toRgba8(Rgba(0.999f, 1.5f, -0.2f, 0.5f)), (Rgba8{254, 255, 0, 127}));
    // Because the conversion truncates, a float landing just below its byte value would come back
    // one lower, such as 19 for 20.
    EXPECT_EQ(toRgba8(toRgba(Rgba8{10, 20, 30, 40})), (Rgba8{10, 20, 30, 40}));
}

} // namespace
} // namespace engine
