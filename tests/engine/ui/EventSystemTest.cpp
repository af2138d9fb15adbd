// Pointer events through the default raycaster: clicks, drags, blocking groups, touches, the back key.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "UiTestKit.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/UiImage.h"

using namespace engine;

namespace {

// Each test gets a harness, one canvas with a raycaster and a list of button names in the order
// they were clicked. Tests inject input, run frames so that the event pass sees it, and then read
// that list.
class EventSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        canvas = uitest::makeCanvas(h.world, "Canvas");
        canvas->addComponent<GraphicRaycaster>();
    }
    // Builds a button with an image for the raycaster to hit and a listener that records its name.
    // Without a parent it goes directly on the fixture's canvas.
    Button* makeButton(const char* name, Vec2 pos, Vec2 size, SceneNode* parent = nullptr) {
        SceneNode* n = uitest::makeRect(h.world, name, parent ? parent : canvas, pos, size);
        n->addComponent<UiImage>();
        auto* b = n->addComponent<Button>();
        // The listener keeps the bare character pointer, so the name has to outlive the button;
        // the tests pass string literals.
        b->onClick.addListener([this, name] { clicks.push_back(name); });
        return b;
    }
    /// Screen point (lower-left origin) of a canvas position relative to the centre.
    static Vec2 at(Vec2 fromCentre) { return Vec2(360, 640) + fromCentre; }

    uitest::UiHarness h;
    // Not owned here: the node belongs to the harness's world.
    SceneNode* canvas = nullptr;
    std::vector<std::string> clicks;
};

TEST_F(EventSystemTest, PressAndReleaseOnAButtonClicksIt) {
    makeButton("Play", {0, 0}, {200, 80});
    h.frames(); // drawn once: graphics get their depth
    h.click(at({50, 10}));
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
    // The button reaches 100 units to each side of the centre, so x = 50 is on it and x = 150 is
    // not.
    h.click(at({150, 10})); // beside it
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, TapWithinOneFrameClicks) {
    makeButton("Play", {0, 0}, {200, 80});
    h.frames();
    // Press and release both arrive before the next frame, so the event pass has to handle the two
    // in one go rather than see only the final, released state.
    Input::injectTap(at({0, 0}));
    h.frames();
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

TEST_F(EventSystemTest, ReleaseOutsideThePressedButtonDoesNotClick) {
    makeButton("A", {-200, 0}, {100, 100});
    makeButton("B", {200, 0}, {100, 100});
    h.frames();
    Input::injectPointerDown(at({-200, 0}));
    h.frames();
    // The release lands on another button. Neither may click: A was not released on, and B was not
    // pressed.
    Input::injectPointerUp(at({200, 0}));
    h.frames();
    EXPECT_TRUE(clicks.empty());
}

TEST_F(EventSystemTest, ChildGraphicHitsBubbleUpToTheButton) {
    Button* b = makeButton("Play", {0, 0}, {200, 80});
    // The icon covers the button's centre and has a graphic but no click handler, so the hit lands
    // on the icon and the click has to be looked up through its parents.
    SceneNode* icon = uitest::makeRect(h.world, "Icon", b->node(), {0, 0}, {40, 40});
    icon->addComponent<UiImage>();
    h.frames();
    h.click(at({0, 0}));
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

TEST_F(EventSystemTest, TopmostCanvasWins) {
    makeButton("Back", {0, 0}, {200, 200});
    SceneNode* front = uitest::makeCanvas(h.world, "Front", 10);
    front->addComponent<GraphicRaycaster>();
    makeButton("Front", {0, 0}, {100, 100}, front);
    h.frames();
    h.click(at({0, 0}));
    // This point is outside the front button, which reaches 50 units from the centre, but inside
    // the back one, which reaches 100. A canvas on top therefore blocks only where it has
    // something to hit.
    h.click(at({80, 80}));
    EXPECT_EQ(clicks, (std::vector<std::string>{"Front", "Back"}));
}

TEST_F(EventSystemTest, GroupsThatStopRaycastsOrInteractionStopClicks) {
    Button* b = makeButton("Play", {0, 0}, {200, 80});
    h.frames();
    // The group sits on the canvas, not the button, so its flags have to reach the button through
    // the hierarchy.
    auto* group = canvas->addComponent<CanvasGroup>();
    group->blocksRaycasts = false;
    h.click(at({0, 0}));
    EXPECT_TRUE(clicks.empty());
    // With raycasts let through, the pointer does not count as being over the UI at all, unlike
    // the case below, where the button is hit but refuses the click.
    EXPECT_FALSE(h.ui.eventSystem().pointerOverUi());

    group->blocksRaycasts = true;
    group->interactable = false;
    h.click(at({0, 0}));
    EXPECT_TRUE(clicks.empty()) << "hit, but not interactable";
    EXPECT_EQ(b->currentState(), Selectable::State::Disabled);
    EXPECT_FLOAT_EQ(b->targetGraphic->tint().a, b->colors.disabledColor.a) << "the disabled look";

    group->interactable = true;
    // The group's flag and the button's own are switched off one at a time, which shows that
    // either alone is enough to stop a click.
    b->interactable = false;
    h.click(at({0, 0}));
    EXPECT_TRUE(clicks.empty());
    b->interactable = true;
    h.click(at({0, 0}));
    // Exactly one: the earlier clicks were swallowed, not held back until the button became usable
    // again.
    EXPECT_EQ(clicks.size(), 1u);
}

TEST_F(EventSystemTest, PressedLookLastsFromPressToRelease) {
    Button* b = makeButton("Play", {0, 0}, {200, 80});
    h.frames();
    Input::injectPointerDown(at({0, 0}));
    h.frames();
    EXPECT_EQ(b->currentState(), Selectable::State::Pressed);
    EXPECT_EQ(b->targetGraphic->tint(), b->colors.pressedColor);
    Input::injectPointerUp(at({0, 0}));
    h.frames();
    // The pointer is still over the button after the release, yet the expected state is Normal.
    EXPECT_EQ(b->currentState(), Selectable::State::Normal);
    EXPECT_EQ(b->targetGraphic->tint(), b->colors.normalColor);
}

/// The game side of a tap: in its update (before the UI's event pass) it asks whether the UI took it.
struct GameTapProbe : Behaviour<GameTapProbe> {
    std::vector<bool> overUi, consumed;
    void update() override {
        // Frames without a press record nothing, so the vectors hold one entry per tap and can be
        // compared by position.
        if (!Input::getMouseButtonDown(0)) return;
        overUi.push_back(EventSystem::current()->pointerOverUi());
        consumed.push_back(EventSystem::current()->consumedThisFrame());
    }
};

TEST_F(EventSystemTest, UiReportsTheInputItTookBeforeTheGameActs) {
    makeButton("Play", {0, 0}, {200, 80});
    auto* game = h.world.createNode("Game")->addComponent<GameTapProbe>();
    h.frames();
    Input::injectTap(at({0, 0}));
    h.frames();
    // Well inside the 720 x 1280 screen but far from the button. The canvas has no graphic of its
    // own, so nothing is hit there.
    Input::injectTap(at({300, 500}));
    h.frames();
    EXPECT_EQ(game->overUi, (std::vector<bool>{true, false}));
    EXPECT_EQ(game->consumed, (std::vector<bool>{true, false})) << "a tap on empty space is the game's";
    EXPECT_EQ(clicks.size(), 1u) << "the event pass used the same raycast";
}

TEST_F(EventSystemTest, TouchesDriveClicksToo) {
    makeButton("Play", {0, 0}, {200, 80});
    h.frames();
    // The finger id doubles as the pointer id: the same 3 finds the pointer's state below, and the
    // Ended event must carry it to complete the press.
    Input::injectTouch(3, at({10, 10}), TouchPhase::Began);
    h.frames();
    EXPECT_TRUE(h.ui.eventSystem().pointer(3)->pressed);
    Input::injectTouch(3, at({10, 10}), TouchPhase::Ended);
    h.frames();
    EXPECT_EQ(clicks, std::vector<std::string>{"Play"});
}

TEST_F(EventSystemTest, DragThatReachesTheThresholdTakesOverFromTheClick) {
    // The strip listens for drags, and the button on top of it listens only for clicks. A press at
    // the centre hits the button, so the drag has to find its way up to the strip.
    SceneNode* strip = uitest::makeRect(h.world, "Strip", canvas, {0, 0}, {600, 300});
    strip->addComponent<UiImage>();
    auto* trigger = strip->addComponent<EventTrigger>();
    std::vector<std::string> events;
    trigger->beginDrag.addListener([&](PointerEventData&) { events.push_back("begin"); });
    trigger->drag.addListener([&](PointerEventData& e) {
        // Cut down to a whole number so the movement can be compared as text.
        events.push_back("drag " + std::to_string(static_cast<int>(e.delta.x)));
    });
    trigger->endDrag.addListener([&](PointerEventData&) { events.push_back("end"); });
    makeButton("Item", {0, 0}, {100, 100}, strip);
    h.frames();

    Input::injectPointerDown(at({0, 0}));
    h.frames();
    Input::injectPointerMove(at({5, 0})); // inside the threshold
    h.frames();
    EXPECT_TRUE(events.empty());
    Input::injectPointerMove(at({10, 0})); // exactly the threshold away from the press
    h.frames();
    // The delta is the movement since the previous frame, 10 - 5 = 5, not the 10 pixels since the
    // press. The frame that crosses the threshold sends both the begin and the first drag.
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "drag 5"}));
    Input::injectPointerMove(at({30, 0}));
    h.frames();
    Input::injectPointerMove(at({40, 0}));
    h.frames();
    Input::injectPointerUp(at({40, 0}));
    h.frames();
    // The later steps are 30 - 10 = 20 and 40 - 30 = 10. The release happens where the pointer
    // already was, so it adds an end but no further drag.
    EXPECT_EQ(events, (std::vector<std::string>{"begin", "drag 5", "drag 20", "drag 10", "end"}));
    EXPECT_TRUE(clicks.empty()) << "a drag cancels the click on the pressed item";
}

TEST_F(EventSystemTest, BackKeyIsDeliveredAsAnEvent) {
    int backs = 0;
    h.ui.eventSystem().onBack.addListener([&] { ++backs; });
    Input::injectKeyDown(Key::Back);
    h.frames();
    EXPECT_EQ(backs, 1);
    EXPECT_TRUE(h.ui.eventSystem().backPressed());
    Input::injectKeyUp(Key::Back);
    h.frames();
    // Letting go of the key must not raise the event a second time.
    EXPECT_EQ(backs, 1);
    EXPECT_FALSE(h.ui.eventSystem().backPressed());
}

TEST_F(EventSystemTest, ClickListenerCanRewireButtonsWhileRunning) {
    Button* b = makeButton("Play", {0, 0}, {200, 80});
    int second = 0;
    b->onClick.addListener([&] {
        // This removes the running listener itself along with the fixture's. The next line still
        // reads its captures, so the event has to keep the listener alive until the call returns.
        b->onClick.removeAllListeners();
        b->onClick.addListener([&] { ++second; });
    });
    h.frames();
    h.click(at({0, 0}));
    h.click(at({0, 0}));
    EXPECT_EQ(clicks.size(), 1u);
    // The new listener is added during the first click but first runs on the second; had it joined
    // the round in progress, this would be 2.
    EXPECT_EQ(second, 1);
}

TEST_F(EventSystemTest, ClonedButtonListenersFollowTheClone) {
    // A listener capturing Refs follows a clone: the copy's click reaches the copy's parts.
    SceneNode* tpl = h.world.createNode("Page", nullptr, &h.world.templates());
    // Put together by hand in the templates scene, where it stays dormant, so that only the copy
    // can take the click.
    tpl->addComponent<RectTransform>();
    tpl->addComponent<Canvas>();
    tpl->addComponent<GraphicRaycaster>();
    SceneNode* bn = uitest::makeRect(h.world, "Go", tpl, {0, 0}, {100, 100});
    bn->addComponent<UiImage>();
    auto* button = bn->addComponent<Button>();
    std::vector<SceneNode*> who;
    // Held as a Ref because that is what gets pointed at the copy's node when cloning; a plain
    // pointer in the capture would go on naming the template's node.
    Ref<SceneNode> target(bn);
    button->onClick.addListener([target, &who] { who.push_back(target.get()); });
    SceneNode* copy = h.world.instantiate(*tpl);
    h.frames();
    h.click(at({0, 0}));
    // The vector is captured by reference, so template and copy would both write to it; a single
    // entry shows that only one of them was clicked.
    ASSERT_EQ(who.size(), 1u);
    EXPECT_EQ(who[0], copy->findChild("Go"));
}

} // namespace
