// UI textures painted on first use: nothing is painted or held until the pixels are needed.
#include <gtest/gtest.h>

#include "engine/ui/UiTexture.h"

namespace engine {
namespace {

struct PaintCount {
    int calls = 0;
    UiTexture::Painter painter() {
        // Captures `this`, so the counter must outlive a texture whose painting is still pending;
        // the tests declare it first. Only (1, 0) is painted, which leaves (0, 0) to show the
        // background.
        return [this](UiTexture& t) {
            ++calls;
            t.setPixel(1, 0, {1, 2, 3, 4});
        };
    }
};

TEST(UiTextureTest, APaintedTextureIsPaintedOnceWhenItsPixelsAreFirstRead) {
    PaintCount count;
    auto texture = UiTexture::painted(3, 2, {9, 9, 9, 9}, count.painter());
    EXPECT_EQ(texture->width(), 3);
    EXPECT_EQ(texture->height(), 2);
    EXPECT_FALSE(texture->empty());
    EXPECT_TRUE(texture->paintPending());
    EXPECT_EQ(count.calls, 0) << "size alone paints nothing";

    // Through a const reference the read-only `pixels()` is called, so even a read that promises
    // not to change the texture has to run the painting.
    const UiTexture& view = *texture;
    const Rgba8* pixels = view.pixels();
    EXPECT_EQ(count.calls, 1);
    EXPECT_FALSE(texture->paintPending());
    EXPECT_EQ(pixels[0], (Rgba8{9, 9, 9, 9})) << "the background under the painting";
    EXPECT_EQ(pixels[1], (Rgba8{1, 2, 3, 4}));
    EXPECT_EQ(texture->pixel(1, 0), (Rgba8{1, 2, 3, 4}));
    EXPECT_EQ(count.calls, 1) << "painted once";
}

TEST(UiTextureTest, EveryWayToTheFirstPixelPaintsFirstOrDropsThePainting) {
    struct Case {
        const char* name;
        void (*use)(UiTexture&);
        bool painterRuns;
        Rgba8 atOrigin;
    };
    const Case cases[] = {
        {"pixel", [](UiTexture& t) { (void)t.pixel(0, 0); }, true, {9, 9, 9, 9}},
        {"setPixel",
         [](UiTexture& t) {
             // The painting has to come before this write: run afterwards, its background of 9s
             // would cover the 5s at the origin.
             t.setPixel(0, 0, {5, 5, 5, 5});
         },
         true,
         {5, 5, 5, 5}},
        {"pixels",
         [](UiTexture& t) {
             t.pixels()[0] = {6, 6, 6, 6};
         },
         true,
         {6, 6, 6, 6}},
        {"fill",
         [](UiTexture& t) {
             // Every pixel is overwritten, so the painter's work would be lost anyway; (1, 0) ends
             // up as 7s and not as {1, 2, 3, 4}.
             t.fill({7, 7, 7, 7});
         },
         false,
         {7, 7, 7, 7}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PaintCount count;
        auto texture = UiTexture::painted(3, 2, {9, 9, 9, 9}, count.painter());
        c.use(*texture);
        EXPECT_EQ(count.calls, c.painterRuns ? 1 : 0);
        EXPECT_EQ(texture->pixel(0, 0), c.atOrigin);
        EXPECT_EQ(texture->pixel(1, 0), (c.painterRuns ? Rgba8{1, 2, 3, 4} : c.atOrigin));
        // Asked again after the two reads above, since either of them would have run a painting
        // that was still pending.
        EXPECT_EQ(count.calls, c.painterRuns ? 1 : 0) << "a dropped painting never comes back";
    }
}

TEST(UiTextureTest, ANewSizeDropsAPendingPaintingAndAnEmptyPainterLeavesTheBackground) {
    PaintCount count;
    auto resized = UiTexture::painted(3, 2, {9, 9, 9, 9}, count.painter());
    resized->resize(4, 4);
    (void)resized->pixels();
    EXPECT_EQ(count.calls, 0);
    EXPECT_FALSE(resized->paintPending());

    // An empty painter still counts as pending until the first read, which then has only the
    // background to show.
    auto clear = UiTexture::painted(2, 2, {0, 0, 0, 0}, {});
    EXPECT_TRUE(clear->paintPending());
    EXPECT_EQ(clear->pixel(1, 1), (Rgba8{0, 0, 0, 0}));
}

} // namespace
} // namespace engine
