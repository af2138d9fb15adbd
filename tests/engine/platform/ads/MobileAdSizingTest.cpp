// Banner sizes on screens of several shapes and densities, and where each position puts a banner.
#include <gtest/gtest.h>

#include "engine/platform/ads/MobileAdSizing.h"

namespace {

using engine::MobileAdPosition;
using engine::MobileAdSize;
using engine::MobileAdSizing;
using engine::Vec2;

// Screen and result are both in pixels; the size is worked out in dp in between.
struct SizeCase {
    const char* name;
    Vec2 screen;
    MobileAdSize size;
    Vec2 pixels;
};

class BannerSize : public ::testing::TestWithParam<SizeCase> {};

TEST_P(BannerSize, FollowsTheScreensHeightInDp) {
    EXPECT_EQ(MobileAdSizing::pixelSize(GetParam().size, GetParam().screen), GetParam().pixels);
}

// The rows agree with a dp of the shorter side / 360 pixels, but at least 1. Strip heights are 32
// dp on the screens 300 and 360 dp high, 50 at 480 and 640, and 90 at 780. For 480 x 640 a dp is
// 1.33 pixels and the height 480 dp, so 50 * 1.33 rounds to 67.
INSTANTIATE_TEST_SUITE_P(
    Table, BannerSize,
    ::testing::Values(
        SizeCase{"Phone9x16AtOneDp", {360, 640}, MobileAdSize::SmartBanner, {360, 50}},
        SizeCase{"Phone9x16AtTwoDp", {720, 1280}, MobileAdSize::SmartBanner, {720, 100}},
        SizeCase{"TallPhoneOver720Dp", {360, 780}, MobileAdSize::SmartBanner, {360, 90}},
        SizeCase{"TabletShape3x4", {480, 640}, MobileAdSize::SmartBanner, {480, 67}},
        SizeCase{"LandscapeUnder400DpHigh", {1280, 720}, MobileAdSize::SmartBanner, {1280, 64}},
        SizeCase{"SmallWindowCountsAsOneDp", {200, 300}, MobileAdSize::SmartBanner, {200, 32}},
        SizeCase{"StandardBanner", {720, 1280}, MobileAdSize::Banner, {640, 100}},
        SizeCase{"StandardBannerNeverWiderThanTheScreen", {300, 600}, MobileAdSize::Banner, {300, 50}}),
    [](const ::testing::TestParamInfo<SizeCase>& info) { return std::string(info.param.name); });

// Here y counts down from the top edge. The banner is 640 x 100 on 720 x 1280, so centring gives x
// = (720 - 640) / 2 = 40 and y = (1280 - 100) / 2 = 590, while the far edges give 80 and 1180.
TEST(BannerPlacement, EachPositionPutsTheBannerOnItsEdgeOrCorner) {
    const Vec2 screen{720, 1280};
    const struct {
        MobileAdPosition position;
        float x, y;
    } cases[] = {
        {MobileAdPosition::Top, 40, 0},          {MobileAdPosition::Bottom, 40, 1180},
        {MobileAdPosition::TopLeft, 0, 0},       {MobileAdPosition::TopRight, 80, 0},
        {MobileAdPosition::BottomLeft, 0, 1180}, {MobileAdPosition::BottomRight, 80, 1180},
        {MobileAdPosition::Center, 40, 590},
    };
    for (const auto& c : cases) {
        const engine::UiRect r = MobileAdSizing::place(MobileAdSize::Banner, c.position, screen);
        EXPECT_EQ(r.x, c.x) << static_cast<int>(c.position);
        EXPECT_EQ(r.y, c.y) << static_cast<int>(c.position);
        EXPECT_EQ(r.size(), Vec2(640, 100));
    }
}

// The width in dp decides, not the shape: 540 x 1170 gets the strip, and the same screen turned
// sideways gets the standard banner. The rows place the limit somewhere between 468 and 640 dp.
TEST(MobileAdSizingFit, PhoneWidthsGetTheFullWidthStripWiderScreensTheStandardOne) {
    struct Case {
        Vec2 screen;
        MobileAdSize size;
    };
    const Case cases[] = {
        {{540, 1170}, MobileAdSize::SmartBanner}, // 360 dp across
        {{720, 720}, MobileAdSize::SmartBanner},
        {{768, 1024}, MobileAdSize::SmartBanner},
        {{936, 1280}, MobileAdSize::SmartBanner}, // 468 dp: still a phone's strip
        {{1280, 720}, MobileAdSize::Banner},      // 640 dp
        {{2560, 1080}, MobileAdSize::Banner},
        {{1170, 540}, MobileAdSize::Banner}, // a phone held sideways: 780 dp
    };
    for (const Case& c : cases)
        EXPECT_EQ(MobileAdSizing::fittingSize(c.screen), c.size) << c.screen.x << "x" << c.screen.y;
}

} // namespace
