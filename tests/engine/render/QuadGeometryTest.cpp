// 2D geometry: nine-slice cells and how the quad batch groups quads into draw runs.
#include "engine/render/NineSlice.h"
#include "engine/render/QuadBatch.h"

#include <gtest/gtest.h>

#include <ostream>

namespace engine {

// Checks 2D quad geometry in two steps: `nineSliceQuads` writes up to nine cells into a caller's
// array, and `QuadBatch` turns added quads into vertices and draw runs. The nine-slice tests
// reduce each cell to a `Rect` through `bounds` and `uvBounds`, so whole rectangles are compared
// at once. This printer shows such rectangles in readable form when a check fails, and has to stay
// in the namespace of `Rect`, where GoogleTest finds it by argument-dependent lookup.
void PrintTo(const Rect& r, std::ostream* os) {
    *os << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
}

namespace {

const Rgba8 white{255, 255, 255, 255};

// Reads only corner 0 (top left) and corner 2 (bottom right), so the result describes axis-aligned
// quads; a rotated one would give a wrong size.
Rect bounds(const Quad2D& q) {
    return {q.corners[0].x, q.corners[0].y, q.corners[2].x - q.corners[0].x, q.corners[2].y - q.corners[0].y};
}
Rect uvBounds(const Quad2D& q) {
    return {q.uvs[0].x, q.uvs[0].y, q.uvs[2].x - q.uvs[0].x, q.uvs[2].y - q.uvs[0].y};
}

TEST(NineSlice, CornersKeepTheirSizeAndTheMiddleStretches) {
    Quad2D cells[9];
    // A 32 × 32 picture with 8-pixel borders drawn at 100 × 60 from (10, 20).
    const int n = nineSliceQuads({32, 32}, {10, 20, 100, 60}, {8, 8, 8, 8}, white, 1.0f, true, cells);
    ASSERT_EQ(n, 9);
    EXPECT_EQ(bounds(cells[0]), (Rect{10, 20, 8, 8})) << "top-left corner";
    EXPECT_EQ(bounds(cells[1]), (Rect{18, 20, 84, 8})) << "top edge";
    // Cells run row by row, so index 4 is the middle. It starts one border in, at 10 + 8 and 20 +
    // 8, and gets what two borders leave: 100 - 16 = 84 by 60 - 16 = 44.
    EXPECT_EQ(bounds(cells[4]), (Rect{18, 28, 84, 44})) << "centre";
    EXPECT_EQ(bounds(cells[8]), (Rect{102, 72, 8, 8})) << "bottom-right corner";
    // Texture coordinates depend on the picture, not on the drawn size: an 8-pixel border of 32
    // pixels is 0.25, and the middle 16 pixels are 0.5.
    EXPECT_EQ(uvBounds(cells[0]), (Rect{0, 0, 0.25f, 0.25f}));
    EXPECT_EQ(uvBounds(cells[4]), (Rect{0.25f, 0.25f, 0.5f, 0.5f}));
    EXPECT_EQ(uvBounds(cells[8]), (Rect{0.75f, 0.75f, 0.25f, 0.25f}));
}

TEST(NineSlice, Variants) {
    struct Case {
        const char* name;
        Rect screen;
        NineSliceBorders borders;
        float scale;
        bool fill;
        int cells;
        Rect first; // bounds of the first cell
    };
    // A column or row without size yields no cell, which is where the counts come from. In the
    // narrow case the borders want 8 + 12 = 20 units of a width of 10, so both are halved to 4 and
    // 6. That leaves two columns by three rows, six cells, while the top border keeps its 8
    // because the height suffices.
    const Case cases[] = {
        {"no centre", {0, 0, 100, 100}, {8, 8, 8, 8}, 1, false, 8, {0, 0, 8, 8}},
        {"border scale doubles the corners", {0, 0, 100, 100}, {8, 8, 8, 8}, 2, true, 9, {0, 0, 16, 16}},
        {"too narrow: borders shrink in proportion, no middle column",
         {0, 0, 10, 100},
         {8, 8, 12, 8},
         1,
         true,
         6,
         {0, 0, 4, 8}},
        {"no borders: one stretched cell", {5, 5, 50, 40}, {0, 0, 0, 0}, 1, true, 1, {5, 5, 50, 40}},
        {"only a left border: two cells", {0, 0, 50, 40}, {10, 0, 0, 0}, 1, true, 2, {0, 0, 10, 40}},
        {"zero-size rectangle draws nothing", {0, 0, 0, 0}, {8, 8, 8, 8}, 1, true, 0, {}},
    };
    for (const Case& c : cases) {
        Quad2D cells[9];
        const int n = nineSliceQuads({32, 32}, c.screen, c.borders, white, c.scale, c.fill, cells);
        EXPECT_EQ(n, c.cells) << c.name;
        // With no cells there is no first quad to compare.
        if (n > 0) {
            EXPECT_EQ(bounds(cells[0]), c.first) << c.name;
        }
        float area = 0;
        for (int i = 0; i < n; ++i)
            area += bounds(cells[i]).width * bounds(cells[i]).height;
        // Gaps or overlaps would shift the summed area away from the rectangle's. Without the
        // centre the sum falls short on purpose: 10000 - 84 × 84 = 2944 in the first case.
        if (c.fill) {
            EXPECT_NEAR(area, c.screen.width * c.screen.height, 1e-3f)
                << c.name << ": cells tile the rectangle";
        }
    }
}

TEST(QuadBatch, RunsBreakOnTextureOrClipChangeAndKeepOrder) {
    QuadBatch batch;
    const TextureId a{1}, b{2};
    Quad2D q = axisAlignedQuad(a, {0, 0, 10, 10}, {0, 0, 1, 1}, white);
    batch.add(q);
    batch.add(q); // same texture: same run
    q.texture = b;
    batch.add(q);
    q.clipped = true;
    q.clip = {0, 0, 5, 5};
    batch.add(q); // clipping starts: new run
    batch.add(q);
    q.clip = {1, 1, 5, 5};
    batch.add(q); // another clip rectangle: new run
    q.texture = a;
    q.clipped = false;
    batch.add(q); // back to a: a new run, since order matters

    ASSERT_EQ(batch.quadCount(), 7u);
    // Four vertices per quad: 7 × 4.
    ASSERT_EQ(batch.vertices().size(), 28u);
    const auto runs = batch.runs();
    ASSERT_EQ(runs.size(), 5u);
    // The seven quads fall into a a | b | b b clipped | b with the other clip | a, so each start
    // is the sum of the counts before it.
    const std::uint32_t firsts[] = {0, 2, 3, 5, 6};
    const std::uint32_t counts[] = {2, 1, 2, 1, 1};
    for (std::size_t i = 0; i < runs.size(); ++i) {
        EXPECT_EQ(runs[i].firstQuad, firsts[i]) << "run " << i;
        EXPECT_EQ(runs[i].quadCount, counts[i]) << "run " << i;
    }
    EXPECT_EQ(runs[4].texture, a);
    EXPECT_EQ(batch.vertices()[2].x, 10.0f) << "corner 2 is the bottom right";
    EXPECT_EQ(batch.vertices()[2].y, 10.0f);
}

TEST(QuadBatch, ClearKeepsCapacity) {
    QuadBatch batch;
    const Quad2D q = axisAlignedQuad(TextureId{}, {0, 0, 1, 1}, {0, 0, 1, 1}, white);
    for (int i = 0; i < 200; ++i)
        batch.add(q);
    // Taken before the clear: an equal address after another 200 quads (800 vertices) shows that
    // the vertices were not moved to a new allocation.
    const QuadVertex* storage = batch.vertices().data();
    batch.clear();
    EXPECT_EQ(batch.quadCount(), 0u);
    EXPECT_TRUE(batch.runs().empty());
    for (int i = 0; i < 200; ++i)
        batch.add(q);
    EXPECT_EQ(batch.vertices().data(), storage) << "a steady frame reuses the same vertex storage";
}

} // namespace
} // namespace engine
