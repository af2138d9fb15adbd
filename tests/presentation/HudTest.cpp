// The HUD's rescue button: its touch zone on screens of two sizes, the screen-to-HUD mapping, the
// price label and the slide that follows the HUD page.
#include <gtest/gtest.h>

#include "../engine/ui/UiTestKit.h"
#include "core/PlayerPrefs.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/TheStack.h"
#include "presentation/Hud.h"
#include "ui/UIMovHelper.h"
#include "ui/pages/UIHudMenu.h"

namespace {

using engine::SceneNode;
using engine::Vec2;
using engine::Vec3;

/// An overlay canvas scaled to the 720 x 1280 reference with the Hud on its root, and a 200 x 100
/// button whose top-right corner (its pivot) is 20 units in from the bottom-right corner, 150 up.
struct HudHarness : uitest::UiHarness {
    engine::LogCapture log;
    Hud* hud = nullptr;
    SceneNode* button = nullptr;

    explicit HudHarness(int screenWidth = 720, int screenHeight = 1280) {
        engine::Screen::setSize(screenWidth, screenHeight);
        SceneNode* canvas = uitest::makeCanvas(world, "HudCanvas");
        canvas->addComponent<engine::CanvasScaler>()->referenceResolution = {720, 1280};
        hud = canvas->addComponent<Hud>();
        button = uitest::makeRect(world, "RecuseButton", canvas, {-20, 150}, {200, 100});
        auto* rt = button->getComponent<engine::RectTransform>();
        rt->setAnchors({1, 0}, {1, 0});
        rt->setPivot({1, 1});
        rt->setAnchoredPosition({-20, 150});
        hud->m_recuseButton = rt;
        frames(); // the layout pass puts the button where its anchors say
    }
};

struct ZoneCase {
    Vec2 fromPivot; ///< in reference units; the zone reaches 200 left and 100 down
    bool inside;
};

TEST(Hud, TheZoneReachesLeftAndDownFromThePivotEdgesIncluded) {
    const ZoneCase cases[] = {
        {{0, 0}, true},        {{-200, 0}, true},   {{-200, -100}, true}, {{0, -100}, true},
        {{-100, -50}, true},   {{0.5f, 0}, false},  {{0, 0.5f}, false},   {{-200.5f, 0}, false},
        {{0, -100.5f}, false}, {{-100, 30}, false},
    };
    for (const int scale : {1, 2}) {
        HudHarness h(720 * scale, 1280 * scale);
        ASSERT_FLOAT_EQ(h.hud->node()->localScale().x, static_cast<float>(scale));
        // The pivot on screen: 20 units from the right edge, 150 up, in pixels of this screen.
        const Vec2 pivot(720.0f * scale - 20.0f * scale, 150.0f * scale);
        EXPECT_NEAR(h.button->position().x, pivot.x, 1e-3f);
        EXPECT_NEAR(h.button->position().y, pivot.y, 1e-3f);
        for (const ZoneCase& c : cases) {
            SCOPED_TRACE(::testing::Message()
                         << "scale " << scale << " at " << c.fromPivot.x << "," << c.fromPivot.y);
            const Vec2 s = pivot + c.fromPivot * static_cast<float>(scale);
            EXPECT_EQ(h.hud->IsInClickZone(Vec3(s, 0)), c.inside);
        }
    }
}

TEST(Hud, AScreenOffsetMapsToTheHudPositionThatShowsThere) {
    for (const int scale : {1, 2}) {
        SCOPED_TRACE(scale);
        HudHarness h(720 * scale, 1280 * scale);
        const Vec3 fromCentre(240.0f, -310.0f, 7.0f);
        const Vec3 at = h.hud->GetPosFromScreenPos(fromCentre);
        EXPECT_FLOAT_EQ(at.x, 240.0f / static_cast<float>(scale));
        EXPECT_FLOAT_EQ(at.y, -310.0f / static_cast<float>(scale));
        EXPECT_FLOAT_EQ(at.z, 7.0f);
        // An element placed there on the HUD appears at that offset from the screen's centre.
        SceneNode* coin = uitest::makeRect(h.world, "Coin", h.hud->node(), {at.x, at.y}, {10, 10});
        EXPECT_NEAR(coin->position().x, 360.0f * scale + 240.0f, 1e-2f);
        EXPECT_NEAR(coin->position().y, 640.0f * scale - 310.0f, 1e-2f);
    }
}

TEST(Hud, ThePriceFollowsTheRunAndTheButtonFollowsTheHudPage) {
    engine::MemoryPreferenceStore prefs;
    PlayerPrefs::Install(&prefs);
    {
        HudHarness h;
        auto* price =
            uitest::makeRect(h.world, "Price", h.button, {0, 0}, {100, 40})->addComponent<engine::UiText>();
        h.hud->m_priceText = price;
        SceneNode* marker = uitest::makeRect(h.world, "markerOut", h.button, {0, 0}, {1, 1});
        marker->setLocalPosition({300, 0, 0});
        h.hud->m_recuseMover = h.button->addComponent<UIMovHelper>();
        auto* stack = h.world.createNode("Stack")->addComponent<TheStack>();
        SceneNode* pageNode = h.world.createNode("UIHudMenu");
        pageNode->addComponent<engine::CanvasGroup>();
        auto* page = pageNode->addComponent<UIHudMenu>();
        h.frames();

        h.hud->awake(); // the label is written when the HUD is created
        EXPECT_EQ(price->text(), "50");
        stack->m_recusePrice = 100;
        EXPECT_EQ(price->text(), "50");
        h.frames();
        EXPECT_EQ(price->text(), "100") << "the frame after the price rose";

        EXPECT_FALSE(h.hud->m_recuseMover->IsShowing()) << "no run on screen";
        page->Enable(true);
        h.frames();
        EXPECT_TRUE(h.hud->m_recuseMover->IsShowing());
        page->Enable(false);
        h.frames();
        EXPECT_FALSE(h.hud->m_recuseMover->IsShowing());
    }
    PlayerPrefs::Install(nullptr);
}

TEST(Hud, TheRescueButtonIsGreyWhileATapOnItCouldBuyNothing) {
    struct Row {
        const char* name;
        engine::Vec2 bounds;
        int coins;
        bool live;
    };
    const Row rows[] = {{"narrow and paid for", {0.5f, 1}, 50, true},
                        {"narrow, one coin short", {0.5f, 1}, 49, false},
                        {"full width, rich", {1, 1}, 5000, false}};
    engine::MemoryPreferenceStore prefs;
    PlayerPrefs::Install(&prefs);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HudHarness h;
        h.hud->m_recuseFace =
            uitest::makeRect(h.world, "Face", h.button, {0, 0}, {100, 40})->addComponent<engine::UiImage>();
        auto* stack = h.world.createNode("Stack")->addComponent<TheStack>();
        h.frames();
        stack->BOUNDS_SIZE = 1;
        stack->m_vStackBounds = row.bounds;
        stack->m_coins = row.coins;
        h.frames();
        EXPECT_EQ(h.hud->m_recuseFace->color, row.live ? Hud::LIVE_FACE : Hud::GREY_FACE);
    }
    PlayerPrefs::Install(nullptr);
}

} // namespace
