// The CPU picture of a draw list: coverage, nearest sampling, rotation, blending and PNG output.
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <numbers>

#include <stb/stb_image.h>

#include "engine/ui/UiSoftwareRaster.h"

using namespace engine;

namespace {

// Each case builds a UiDrawList by hand, renders it into a small UiTexture and reads single pixels
// back, so a wrong pixel points at one rule. Positions count from the top-left corner with y
// growing downwards. The last case leaves drawing aside and sends an image through a temporary
// file and stb_image.
TEST(UiSoftwareRasterTest, QuadsCoverTheirPixelsAndBlendInOrder) {
    UiTexture target(40, 20);
    UiDrawList list;
    list.add({nullptr, {0, 0, 20, 20}, {0, 0, 1, 1}, {0, 0, 1, 1}, 0});
    // Spans x 10 to 29 and y 5 to 14, so it lies over blue up to x = 19 and over the background
    // beyond. Half of 255 is 127.5, expected as 128.
    list.add({nullptr, {10, 5, 20, 10}, {0, 0, 1, 1}, {1, 0, 0, 0.5f}, 0});
    UiSoftwareRaster::render(list, target, {0, 0, 0, 255});
    EXPECT_EQ(target.pixel(2, 2), (Rgba8{0, 0, 255, 255}));
    EXPECT_EQ(target.pixel(12, 10), (Rgba8{128, 0, 128, 255})) << "half red over blue";
    EXPECT_EQ(target.pixel(25, 10), (Rgba8{128, 0, 0, 255})) << "half red over black";
    EXPECT_EQ(target.pixel(35, 2), (Rgba8{0, 0, 0, 255}));
    EXPECT_EQ(target.pixel(29, 14), (Rgba8{128, 0, 0, 255})) << "last covered pixel";
    EXPECT_EQ(target.pixel(30, 14), (Rgba8{0, 0, 0, 255})) << "the right edge is exclusive";
}

TEST(UiSoftwareRasterTest, TextureIsSampledNearestAndRotatedClockwise) {
    UiTexture checker(2, 2);
    checker.setPixel(0, 0, {255, 0, 0, 255});   // top-left red
    checker.setPixel(1, 0, {0, 255, 0, 255});   // top-right green
    checker.setPixel(0, 1, {0, 0, 255, 255});   // bottom-left blue
    checker.setPixel(1, 1, {255, 255, 0, 255}); // bottom-right yellow
    UiTexture target(100, 100);
    UiDrawList list;
    list.add({&checker, {0, 0, 100, 100}, {0, 0, 1, 1}, Rgba(1), 0});
    UiSoftwareRaster::render(list, target);
    EXPECT_EQ(target.pixel(10, 10), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(target.pixel(90, 90), (Rgba8{255, 255, 0, 255}));

    list.clear();
    list.add({&checker, {0, 0, 100, 100}, {0, 0, 1, 1}, Rgba(1), std::numbers::pi_v<float> / 2});
    // The target is reused: a square turned by a quarter covers the same pixels, and its opaque
    // texels replace the earlier picture.
    UiSoftwareRaster::render(list, target);
    // A quarter turn clockwise carries the top-left corner to the top-right.
    EXPECT_EQ(target.pixel(90, 10), (Rgba8{255, 0, 0, 255}));
    EXPECT_EQ(target.pixel(10, 10), (Rgba8{0, 0, 255, 255}));

    list.clear();
    // u starts at 1 and runs by -1, so pixel 10 samples u near 0.9, the right-hand column.
    list.add({&checker, {0, 0, 100, 100}, {1, 0, -1, 1}, Rgba(1), 0}); // mirrored
    UiSoftwareRaster::render(list, target);
    EXPECT_EQ(target.pixel(10, 10), (Rgba8{0, 255, 0, 255}));
}

TEST(UiSoftwareRasterTest, PngRoundTrip) {
    UiTexture image(3, 2, {10, 20, 30, 255});
    image.setPixel(2, 1, {200, 100, 50, 128});
    const auto path = std::filesystem::temp_directory_path() / "brickloft_raster_roundtrip.png";
    ASSERT_TRUE(UiSoftwareRaster::savePng(image, path.string()));
    int w = 0, h = 0, n = 0;
    // Asking for 4 channels fixes the stride at 4 bytes per pixel, whatever count the file reports
    // in n.
    unsigned char* data = stbi_load(path.string().c_str(), &w, &h, &n, 4);
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(w, 3);
    EXPECT_EQ(h, 2);
    EXPECT_EQ(data[0], 10);
    // Row 1, column 2 of a 3-wide image: (3 + 2) * 4 = byte 20.
    EXPECT_EQ(data[(1 * 3 + 2) * 4 + 0], 200);
    EXPECT_EQ(data[(1 * 3 + 2) * 4 + 3], 128);
    stbi_image_free(data);
    std::filesystem::remove(path);
    EXPECT_FALSE(UiSoftwareRaster::savePng(UiTexture(), path.string()));
}

} // namespace
