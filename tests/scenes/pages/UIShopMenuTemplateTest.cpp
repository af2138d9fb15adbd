// The shop's layout on every supported screen shape, in the shipped game: each control on screen,
// clear of the others and of the banner's strip, the corners where a phone's thumb expects them.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/platform/ads/MobileAdSizing.h"
#include "engine/runtime/Screen.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/RectTransform.h"
#include "support/CaseName.h"
#include "support/GameHostFixture.h"
#include "ui/UIMainButton.h"
#include "ui/pages/UIShopMenu.h"

namespace {

using engine::SceneNode;
using engine::UiRect;
using engine::Vec2;

// Both sizes are pixels. They set up the headless host and later serve as the bounds for the
// measured rects, so one case changes the two together.
struct ShapeCase {
    const char* name;
    int width, height;
};

// Searches depth first, testing each child before its subtree. With duplicate names the first in
// child order wins, the starting node itself is not tested, and null means no match.
SceneNode* findNamed(const SceneNode& node, std::string_view name) {
    for (const auto& c : node.children()) {
        if (c->name() == name) return c.get();
        if (SceneNode* found = findNamed(*c, name)) return found;
    }
    return nullptr;
}

/// Where a part is on the screen: pixels, lower-left origin, with every scale above it applied.
UiRect screenRect(const SceneNode* node) {
    // The node must be non-null and carry a RectTransform. Taking the minimum and maximum over the
    // corners makes the result independent of their order.
    const auto c = node->getComponent<engine::RectTransform>()->worldCorners();
    Vec2 lo(c[0]), hi(c[0]);
    for (const auto& corner : c) {
        lo = glm::min(lo, Vec2(corner));
        hi = glm::max(hi, Vec2(corner));
    }
    return UiRect::fromMinMax(lo, hi);
}

// The comparisons are strict, so rects that merely touch pass: spans 0..10 and 10..20 give 0 < 20
// but not 10 < 10, hence no overlap.
bool overlap(const UiRect& a, const UiRect& b) {
    return a.x < b.xMax() && b.x < a.xMax() && a.y < b.yMax() && b.y < a.yMax();
}

class ShopLayout : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(ShopLayout, EveryControlIsOnScreenAndClearOfTheOthers) {
    const ShapeCase& shape = GetParam();
    test_support::GameHostFixture g(test_support::headlessOptions(shape.width, shape.height));
    ASSERT_TRUE(g.playUntilHome(2));
    SceneNode* shopButton = UIMainButton::FindButton(*UIHomeMenu::instance->node(), "ShopButton");
    ASSERT_NE(shopButton, nullptr);
    const UiRect shopRect = screenRect(shopButton);
    g.tapAt({shopRect.x + shopRect.width / 2, shopRect.y + shopRect.height / 2});
    ASSERT_TRUE(g.handler().IsCurrMenu(typeid(UIShopMenu))) << "the shop button works on this shape";
    // Lets the page settle first, since the rects below include whatever scale is applied at the
    // moment they are read.
    g.run(40);
    const SceneNode& root = *UIShopMenu::instance->node();

    struct Part {
        const char* name;
        UiRect rect;
    };
    // The order of the names is relied on further down: parts[0] is the back button, parts[2] the
    // coin corner, parts[3] the card and the last one the buy button.
    std::vector<Part> parts;
    // The card in view and not the pager's whole strip; the middle's shrink is in every rect.
    for (const char* name : {"BackButton", "Header", "CoinCorner", "Skin01", "PrevButton", "NextButton",
                             "PageIcons", "Carousel", "BuyButton"}) {
        // The entry keeps the label Skin01 while its rect comes from the node named Card; the
        // arrow exemption below matches on that label.
        const SceneNode* node =
            std::string_view(name) == "Skin01" ? findNamed(root, "Card") : findNamed(root, name);
        ASSERT_NE(node, nullptr) << name;
        parts.push_back({name, screenRect(node)});
    }
    const UiRect screen{0, 0, static_cast<float>(shape.width), static_cast<float>(shape.height)};
    const Vec2 size(screen.width, screen.height);
    const UiRect banner = engine::MobileAdSizing::place(engine::MobileAdSize::SmartBanner,
                                                        engine::MobileAdPosition::Bottom, size);
    const float bannerTop = banner.height; // lower-left origin: the strip runs from 0 up to here
    for (const Part& p : parts) {
        SCOPED_TRACE(p.name);
        // Half a pixel of slack on each side absorbs rounding in the scaled layout.
        EXPECT_GE(p.rect.x, -0.5f);
        EXPECT_LE(p.rect.xMax(), screen.width + 0.5f);
        EXPECT_GE(p.rect.y, bannerTop - 0.5f) << "clear of the banner's strip";
        EXPECT_LE(p.rect.yMax(), screen.height + 0.5f);
        EXPECT_GT(p.rect.width, 8) << "not shrunk to nothing";
    }
    // The arrows ride the card's edges by design; everything else keeps apart.
    for (std::size_t i = 0; i < parts.size(); ++i)
        for (std::size_t j = i + 1; j < parts.size(); ++j) {
            const std::string a = parts[i].name, b = parts[j].name;
            // Testing one direction is enough because j starts after i and Skin01 is listed before
            // both arrows, so the card is always a. Nine parts make 36 pairs, of which two are
            // skipped.
            const bool arrowOnCard = (a == "Skin01" && (b == "PrevButton" || b == "NextButton"));
            if (arrowOnCard) continue;
            EXPECT_FALSE(overlap(parts[i].rect, parts[j].rect)) << a << " and " << b;
        }
    const UiRect back = parts[0].rect, buy = parts.back().rect;
    EXPECT_LT(back.x, screen.width * 0.25f) << "the way back in the top-left corner";
    // A fixed distance in pixels, unlike the fractions around it: on the 360x640 shape the
    // button's top edge must lie above 580.
    EXPECT_GT(back.yMax(), screen.height - 60);
    EXPECT_GT(parts[2].rect.xMax(), screen.width * 0.75f) << "the balance in the top-right corner";
    EXPECT_LT(buy.y, screen.height * 0.35f) << "the buy button along the bottom";
    EXPECT_GT(parts[3].rect.height, screen.height * 0.2f) << "the card stays big enough to see the skin";
}

// Tall, square and wide shapes run through the same checks, so a layout change has to hold for all
// of them at once.
INSTANTIATE_TEST_SUITE_P(
    Shapes, ShopLayout,
    ::testing::Values(ShapeCase{"Portrait9x16", 720, 1280}, ShapeCase{"Tall9x19_5", 1080, 2340},
                      ShapeCase{"Tall9x21", 1080, 2520}, ShapeCase{"Tablet3x4", 1536, 2048},
                      ShapeCase{"Square1x1", 1080, 1080}, ShapeCase{"Landscape16x9", 1920, 1080},
                      ShapeCase{"Landscape21x9", 2520, 1080}, ShapeCase{"SmallPhone", 360, 640}),
    test::CaseName());

} // namespace
