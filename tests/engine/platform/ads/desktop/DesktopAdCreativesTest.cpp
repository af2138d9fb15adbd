// The local networks' made-up creatives: repeatable, harmless links, a picture with a shape.
#include <gtest/gtest.h>

#include <set>

#include "engine/platform/ads/desktop/DesktopAdCreatives.h"

namespace {

// Builds creatives from fixed seeds and inspects the objects returned, so nothing is shared
// between tests and their order does not matter. Repeatability is checked on one seed, the form of
// the link on 200, and the shape and colour of the picture on a single one.
TEST(DesktopAdCreatives, ASeedAlwaysGivesTheSameCreativeAndSeedsVary) {
    const auto a = engine::DesktopAdCreatives::make(7);
    const auto b = engine::DesktopAdCreatives::make(7);
    EXPECT_EQ(a->advertiser, b->advertiser);
    EXPECT_EQ(a->picture, b->picture);
    std::set<std::string> advertisers;
    for (std::uint32_t seed = 0; seed < 40; ++seed)
        advertisers.insert(engine::DesktopAdCreatives::make(seed)->advertiser);
    EXPECT_GT(advertisers.size(), 20u);
}

TEST(DesktopAdCreatives, LinksOnlyLeadIntoTheReservedExampleDomain) {
    for (std::uint32_t seed = 0; seed < 200; ++seed) {
        const auto c = engine::DesktopAdCreatives::make(seed);
        ASSERT_EQ(c->link.rfind("https://", 0), 0u) << c->link;
        const std::string host = c->link.substr(8, c->link.size() - 9);
        EXPECT_EQ(c->link.back(), '/');
        EXPECT_EQ(host.substr(host.size() - 8), ".example") << c->link;
        // With slashes, colons and "@" ruled out, the link can carry no path, port or user name.
        EXPECT_EQ(host.find_first_not_of("abcdefghijklmnopqrstuvwxyz-."), std::string::npos) << c->link;
        EXPECT_FALSE(c->tagline.empty());
        EXPECT_FALSE(c->callToAction.empty());
    }
}

TEST(DesktopAdCreatives, ThePictureIsARoundedOpaqueEmblem) {
    const auto c = engine::DesktopAdCreatives::make(3);
    const int n = c->pictureSize;
    ASSERT_EQ(n, engine::DesktopAdCreatives::kPictureSize);
    ASSERT_EQ(c->picture.size(), static_cast<std::size_t>(n * n));
    auto at = [&](int x, int y) { return c->picture[static_cast<std::size_t>(y * n + x)]; };
    EXPECT_EQ(at(0, 0).a, 0) << "rounded corner";
    EXPECT_EQ(at(n / 2, 2).a, 255) << "edge middle";
    EXPECT_EQ(at(n / 2, n / 2).a, 255);
    EXPECT_EQ(at(n / 8, n / 2), (engine::Rgba8{c->accent.r, c->accent.g, c->accent.b, 255}))
        << "the accent colour inside the rim";
}

} // namespace
