// The endless carousel driven through the event system: drags, flings and clicks on a strip of five
// items 200 apart, wrapping round at markers 500 either side of the centre.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "../engine/ui/UiTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/UiImage.h"
#include "ui/ScrollRectSnap_CS.h"
#include "ui/UISnapItem.h"

using namespace engine;

namespace {

constexpr int kItems = 5;
constexpr float kSpacing = 200;
/// The canvas fills the 720 x 1280 screen at scale 1: its centre is the screen's.
constexpr Vec2 kCentre{360, 640};

class CarouselTest : public ::testing::Test {
protected:
    void SetUp() override {
        SceneNode* canvas = uitest::makeCanvas(h.world, "Canvas");
        canvas->addComponent<GraphicRaycaster>();
        SceneNode* view = uitest::makeRect(h.world, "View", canvas, {0, 0}, {700, 200});
        view->addComponent<UiImage>()->color = Rgba(1, 1, 1, 0);
        scroll = view->addComponent<ScrollRect>();
        scroll->vertical = false;
        scroll->movementType = ScrollRect::MovementType::Unrestricted;
        strip = uitest::makeRect(h.world, "Strip", view, {0, 0}, {kItems * kSpacing, 200});
        scroll->content = RectTransform::of(strip);

        carousel = view->addComponent<ScrollRectSnap_CS>();
        carousel->m_listHolder = RectTransform::of(strip);
        carousel->centerMarker = RectTransform::of(uitest::makeRect(h.world, "Centre", view, {0, 0}, {1, 1}));
        carousel->m_leftMarker =
            RectTransform::of(uitest::makeRect(h.world, "Left", view, {-500, 0}, {1, 1}));
        carousel->m_rightMarker =
            RectTransform::of(uitest::makeRect(h.world, "Right", view, {500, 0}, {1, 1}));
        // In strip order at 0, 200 ... 800: the last two lie past the right marker at first.
        for (int i = 0; i < kItems; ++i) {
            SceneNode* n = uitest::makeRect(h.world, "Item", strip, {i * kSpacing, 0}, {160, 160});
            n->addComponent<UiImage>();
            auto* item = n->addComponent<UISnapItem>();
            item->m_nID = i;
            n->addComponent<Button>()->onClick.addListener(
                [this, n] { clickedCurrent.push_back(carousel->OnItemClick(RectTransform::of(n))); });
            items.push_back(item);
            carousel->m_list.emplace_back(item);
        }
        auto* trigger = view->addComponent<EventTrigger>();
        trigger->beginDrag.addListener([this](PointerEventData&) { carousel->StartDrag(); });
        trigger->endDrag.addListener([this](PointerEventData&) { carousel->EndDrag(); });
        h.frames();
    }

    /// A press, `steps` moves in equal parts, `holdFrames` holding still, and a release, one frame
    /// each (left for dx < 0). Held still, the view's inertia has died away at the release.
    void drag(float fromX, float dx, int steps, int holdFrames = 0) {
        const Vec2 from{fromX, kCentre.y};
        Input::injectPointerDown(from);
        h.frames();
        for (int i = 1; i <= steps; ++i) {
            Input::injectPointerMove(from + Vec2(dx * static_cast<float>(i) / static_cast<float>(steps), 0));
            h.frames();
            EXPECT_TRUE(carousel->IsDragging());
        }
        h.frames(holdFrames);
        Input::injectPointerUp(from + Vec2(dx, 0));
        h.frames();
        EXPECT_FALSE(carousel->IsDragging()) << "the end of the drag reached the carousel";
    }
    float worldX(int i) const { return items[static_cast<std::size_t>(i)]->node()->position().x; }
    float stripX(int i) const { return items[static_cast<std::size_t>(i)]->node()->localPosition().x; }
    /// The item whose centre is nearest the centre marker.
    int nearest() const {
        int best = 0;
        for (int i = 1; i < kItems; ++i)
            if (std::fabs(worldX(i) - kCentre.x) < std::fabs(worldX(best) - kCentre.x)) best = i;
        return best;
    }
    /// The items, wherever they are, still make one evenly spaced ring between the markers.
    void expectRing() {
        std::vector<float> xs;
        for (int i = 0; i < kItems; ++i) {
            xs.push_back(worldX(i));
            EXPECT_GE(worldX(i), kCentre.x - 500 - kSpacing) << "item " << i;
            EXPECT_LE(worldX(i), kCentre.x + 500 + kSpacing) << "item " << i;
        }
        std::sort(xs.begin(), xs.end());
        for (std::size_t i = 1; i < xs.size(); ++i)
            EXPECT_NEAR(xs[i] - xs[i - 1], kSpacing, 0.01f);
        EXPECT_LE(std::fabs(worldX(nearest()) - kCentre.x), kSpacing / 2 + 0.01f)
            << "an item is at the centre";
    }

    uitest::UiHarness h;
    ScrollRect* scroll = nullptr;
    SceneNode* strip = nullptr;
    ScrollRectSnap_CS* carousel = nullptr;
    std::vector<UISnapItem*> items;
    std::vector<bool> clickedCurrent;
};

TEST_F(CarouselTest, MeasuresItsItemsBeforeTheFirstFrame) {
    EXPECT_EQ(carousel->m_bttnLength, kItems);
    EXPECT_EQ(carousel->m_bttnDistance, 200);
    EXPECT_FLOAT_EQ(carousel->m_bttnWorldDistance, 200);
    EXPECT_EQ(carousel->m_distances.size(), static_cast<std::size_t>(kItems));
    EXPECT_EQ(carousel->GetCurrentSel(), 0);
    EXPECT_EQ(carousel->GetCurrentSelItem(), items[0]);
}

// An item that passes the right marker reappears 1000 units to the left; however far the strip is
// dragged one way, the ring of items never runs out.
TEST_F(CarouselTest, ItemsWrapRoundAndNeverRunOut) {
    EXPECT_FLOAT_EQ(stripX(3), 600 - 1000) << "past the right marker at first: moved round to the left";
    EXPECT_FLOAT_EQ(stripX(4), 800 - 1000);
    expectRing();
    for (int gesture = 0; gesture < 6; ++gesture) {
        SCOPED_TRACE("leftward drag " + std::to_string(gesture + 1));
        drag(kCentre.x + 320, -640, 16);
        h.frames(120);
        expectRing();
        EXPECT_FALSE(carousel->IsScrolling()) << "at rest again";
    }
    EXPECT_LT(RectTransform::of(strip)->anchoredPosition().x, -3000) << "the strip went a long way";
    for (int gesture = 0; gesture < 3; ++gesture) {
        SCOPED_TRACE(::testing::Message() << "rightward drag " << gesture + 1);
        drag(kCentre.x - 320, 640, 16);
        h.frames(120);
        expectRing();
    }
}

// Let go anywhere: the strip glides until the item nearest the centre sits on the marker, full size,
// its neighbours at 55 %.
TEST_F(CarouselTest, ALetGoStripComesToRestWithTheNearestItemCentred) {
    drag(kCentre.x + 100, -140, 14, 40); // 130 past the drag threshold: item 1 is 70 from the centre
    EXPECT_EQ(carousel->GetCurrentSel(), 1);
    h.frames(180);
    EXPECT_FALSE(carousel->IsScrolling());
    EXPECT_NEAR(worldX(1), kCentre.x, 0.5f);
    EXPECT_EQ(carousel->GetCurrentSel(), 1);
    EXPECT_TRUE(items[1]->m_isCurrItem);
    EXPECT_FALSE(items[0]->m_isCurrItem);
    EXPECT_NEAR(items[1]->m_scaleFactor, 1.0f, 0.01f);
    EXPECT_NEAR(items[0]->m_scaleFactor, 0.55f, 1e-4f);
    EXPECT_NEAR(items[2]->m_scaleFactor, 0.55f, 1e-4f);
    EXPECT_NEAR(items[1]->node()->localScale().x, 1.0f, 0.01f) << "the item applies its scale";
    EXPECT_NEAR(items[2]->node()->localScale().x, 0.55f, 1e-3f);
}

// A quick flick: the strip flies on after the release (the scroll view's inertia) and still comes to
// rest on an item.
TEST_F(CarouselTest, AFlingCarriesTheStripOnAndItStillSnaps) {
    drag(kCentre.x + 250, -250, 3);
    const float released = RectTransform::of(strip)->anchoredPosition().x;
    const int nearestAtRelease = nearest();
    EXPECT_TRUE(carousel->IsScrolling());
    h.frames(240);
    const float rest = RectTransform::of(strip)->anchoredPosition().x;
    EXPECT_LT(rest, released - kSpacing) << "it flew on past the release point";
    EXPECT_NE(carousel->GetCurrentSel(), nearestAtRelease);
    EXPECT_NEAR(worldX(carousel->GetCurrentSel()), kCentre.x, 0.5f) << "and settled centred";
    expectRing();
}

// A click on a side item sets it as the one to glide to: scrolling at once, centred soon, and the
// wish is cleared once it is the current item. A click on the centred item reports it.
TEST_F(CarouselTest, AClickedSideItemGlidesToTheCentre) {
    h.click(kCentre + Vec2(kSpacing, 0));
    ASSERT_EQ(clickedCurrent.size(), 1u);
    EXPECT_FALSE(clickedCurrent[0]) << "not the current item yet";
    EXPECT_EQ(carousel->m_desiredSelection, 1);
    EXPECT_TRUE(carousel->IsScrolling()) << "before the strip has moved at all";
    h.frames(180);
    EXPECT_NEAR(worldX(1), kCentre.x, 0.5f);
    EXPECT_EQ(carousel->GetCurrentSel(), 1);
    EXPECT_EQ(carousel->m_desiredSelection, -1);
    EXPECT_FALSE(carousel->IsScrolling());

    h.click(kCentre);
    ASSERT_EQ(clickedCurrent.size(), 2u);
    EXPECT_TRUE(clickedCurrent[1]) << "the centred item is the current one";

    // Two to the left, through the wrapped-round side.
    h.click(kCentre - Vec2(2 * kSpacing, 0));
    h.frames(240);
    EXPECT_NEAR(worldX(4), kCentre.x, 0.5f);
    EXPECT_EQ(carousel->GetCurrentSel(), 4);
    expectRing();
}

TEST_F(CarouselTest, AnImmediateSelectionIsCentredAtOnce) {
    carousel->SetDesiredSel(2, true);
    EXPECT_EQ(carousel->GetCurrentSel(), 2);
    EXPECT_EQ(carousel->m_desiredSelection, -1);
    EXPECT_TRUE(carousel->IsScrolling());
    EXPECT_FLOAT_EQ(RectTransform::of(strip)->anchoredPosition().x, -400);
    h.frames();
    EXPECT_FLOAT_EQ(worldX(2), kCentre.x);
    EXPECT_EQ(carousel->GetCurrentSel(), 2);

    carousel->SetDesiredSel(3, false);
    EXPECT_EQ(carousel->m_desiredSelection, 3);
    EXPECT_EQ(carousel->GetCurrentSel(), 2) << "a wish, not a jump";
    h.frames(240);
    EXPECT_NEAR(worldX(3), kCentre.x, 0.5f);

    EXPECT_EQ(carousel->GetItemIndex(RectTransform::of(strip)), -1) << "the strip is no item";
    EXPECT_FALSE(carousel->OnItemClick(RectTransform::of(strip)));
    EXPECT_EQ(carousel->m_desiredSelection, -1) << "a stranger changes nothing";
}

// Halfway between two items both count as current; the later one becomes the selection.
TEST_F(CarouselTest, TwoItemsEquallyNearAreBothCurrentAndTheLaterWins) {
    carousel->StartDrag(); // held: no glide moves the strip during the pass
    RectTransform::of(strip)->setAnchoredPosition({-100, 0});
    h.frames();
    EXPECT_TRUE(items[0]->m_isCurrItem);
    EXPECT_TRUE(items[1]->m_isCurrItem);
    EXPECT_EQ(carousel->GetCurrentSel(), 1);
    EXPECT_FLOAT_EQ(carousel->m_minDistance, 100);
    EXPECT_FLOAT_EQ(carousel->distReposition[0], 100);
    EXPECT_FLOAT_EQ(carousel->distReposition[1], -100);
}

} // namespace
