// Arbitration across pages: one hit per query from all enabled radius raycasters, and the holder pool.
#include <gtest/gtest.h>

#include <glm/gtc/matrix_transform.hpp>

#include "../engine/ui/UiTestKit.h"
#include "engine/ui/UiImage.h"
#include "input/RadiusRaycastHandler.h"
#include "input/RadiusRaycaster.h"
#include "input/RadiusTouchUI.h"
#include "support/CaseName.h"

using namespace engine;

namespace {

// Sets several canvases, each with its own RadiusRaycaster, against one RadiusRaycastHandler and
// checks which single graphic a query returns. SetUp creates the handler before the pages because
// a raycaster joins the handler's list at the moment it is enabled. A test then builds pages and
// buttons, runs frames so that the graphics are laid out and drawn, and asks hit() for the
// winner's name. An inner area that contains the pointer beats one that is only near. Canvas rank
// decides between two that contain it, and distance between two that do not.
class ArbiterTest : public ::testing::Test {
protected:
    void SetUp() override { arbiter = h.world.createNode("Arbiter")->addComponent<RadiusRaycastHandler>(); }

    SceneNode* page(const char* name, int sortingOrder) {
        SceneNode* canvas = uitest::makeCanvas(h.world, name, sortingOrder);
        canvas->addComponent<RadiusRaycaster>();
        return canvas;
    }
    // The RadiusTouchUI gives the graphic a touch area that reaches beyond its rectangle, so a
    // button can be a candidate without containing the pointer.
    UiImage* button(SceneNode* page, const char* name, Vec2 pos, Vec2 size) {
        auto* img = uitest::makeRect(h.world, name, page, pos, size)->addComponent<UiImage>();
        img->node()->addComponent<RadiusTouchUI>();
        return img;
    }
    // Offsets count from the centre of the 720 x 1280 screen, with Y upwards. Every query also
    // checks that the handler gives at most one result, whatever the number of pages.
    std::string hit(Vec2 fromCentre) {
        PointerEventData e;
        e.position = Vec2(360, 640) + fromCentre;
        std::vector<RaycastResult> out;
        arbiter->raycast(e, out);
        EXPECT_LE(out.size(), 1u);
        return out.empty() ? "none" : out.front().node->name();
    }

    uitest::UiHarness h;
    // Belongs to its node in the world. The test that destroys that node must store the new
    // handler here, because hit() asks through this pointer.
    RadiusRaycastHandler* arbiter = nullptr;
};

TEST_F(ArbiterTest, NoRaycasterOrNoHitGivesNothing) {
    EXPECT_EQ(hit({0, 0}), "none");
    button(page("Page", 0), "A", {0, 0}, {100, 100});
    h.frames();
    // The button ends 50 units from the centre, so this point is far outside its touch area too.
    EXPECT_EQ(hit({300, 500}), "none");
    EXPECT_EQ(hit({0, 0}), "A");
    EXPECT_EQ(arbiter->m_enabledList.size(), 1u);
}

TEST_F(ArbiterTest, InsideTheLowerPageBeatsOnlyNearTheUpperPage) {
    // This button spans -50 to 50 and contains the pointer at 20. The upper one is 10 units away,
    // and its sorting order of 9 does not make up for that.
    button(page("Lower", 1), "LowerButton", {0, 0}, {100, 100});
    button(page("Upper", 9), "UpperButton", {80, 0},
           {100, 100}); // 30..130: the pointer at 20 is in its radius
    h.frames();
    EXPECT_EQ(hit({20, 0}), "LowerButton");
}

TEST_F(ArbiterTest, NeitherInsideThenTheNearerInnerAreaWhateverTheCanvases) {
    button(page("Lower", 1), "LowerButton", {-70, 0}, {100, 100}); // right edge at -20
    button(page("Upper", 9), "UpperButton", {80, 0}, {100, 100});  // left edge at 30
    h.frames();
    // At -5 the lower button is 15 units away and the upper one 35. At 20 the distances are 40 and
    // 10, so the winner changes while the canvas orders stay the same.
    EXPECT_EQ(hit({-5, 0}), "LowerButton");
    EXPECT_EQ(hit({20, 0}), "UpperButton");
}

// One pair of pages whose equal buttons both contain the pointer. The keys are compared in the
// order layer, order, depth. The first row shows it: A wins with layer 2 against 1 although B has
// sorting order 50 against 0.
struct CanvasRankCase {
    const char* name;
    int layerA, orderA, layerB, orderB;
    bool bDrawnLater; ///< B's graphic gets the greater depth
    const char* expected;
};

// clang-format off
const CanvasRankCase kRankCases[] = {
    {"larger sorting layer first", 2, 0, 1, 50, false, "A"},
    {"then larger sorting order", 0, 3, 0, 8, false, "B"},
    {"then the greater depth", 0, 5, 0, 5, true, "B"},
    {"equal depth too: the first enabled stays", 0, 5, 0, 5, false, "A"},
};
// clang-format on

class CanvasRankCases : public ArbiterTest, public ::testing::WithParamInterface<CanvasRankCase> {};

TEST_P(CanvasRankCases, BothContainThePointer) {
    const CanvasRankCase& c = GetParam();
    // Page A is created first and so is enabled first, which is what decides the row where all the
    // keys are equal.
    SceneNode* a = page("PageA", c.orderA);
    SceneNode* b = page("PageB", c.orderB);
    a->getComponent<Canvas>()->sortingLayerId = c.layerA;
    b->getComponent<Canvas>()->sortingLayerId = c.layerB;
    button(a, "A", {0, 0}, {100, 100});
    // Depth is counted within each canvas, so the two buttons tie unless something is drawn before
    // B on its own page. The spacer does that, and it is no raycast target, so it cannot be the
    // hit itself.
    if (c.bDrawnLater)
        uitest::makeRect(h.world, "Spacer", b, {0, 0}, {1, 1})->addComponent<UiImage>()->raycastTarget =
            false;
    button(b, "B", {0, 0}, {100, 100});
    h.frames();
    EXPECT_EQ(hit({0, 0}), c.expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Table, CanvasRankCases, ::testing::ValuesIn(kRankCases), test::CaseName());

TEST_F(ArbiterTest, OverlayCanvasBeatsAWorldSpaceCanvas) {
    // A world canvas facing a camera that maps world x, y straight onto screen pixels.
    UiCamera camera;
    // The canvas lies at Z 0, 1000 units in front of the camera and inside the 0.1 to 3000 depth
    // range of the projection.
    camera.position = {0, 0, -1000};
    camera.forward = {0, 0, 1};
    camera.viewProjection = glm::orthoLH_NO(0.0f, 720.0f, 0.0f, 1280.0f, 0.1f, 3000.0f) *
                            glm::translate(Mat4(1), -camera.position);
    // The world page gets the much larger sorting order, 100 against 0, to show that the overlay
    // wins before orders are compared.
    SceneNode* world = page("WorldPage", 100);
    auto* canvas = world->getComponent<Canvas>();
    canvas->renderMode = RenderMode::WorldSpace;
    // The canvas holds the address of this local camera, so the camera has to outlive the frames
    // and queries below.
    canvas->worldCamera = &camera;
    RectTransform::of(world)->setSizeDelta({720, 1280});
    // The centre of the canvas goes to the centre of the screen, so an offset on the canvas is the
    // same offset in pixels.
    world->setLocalPosition({360, 640, 0});
    button(world, "WorldButton", {0, 0}, {100, 100});
    button(page("OverlayPage", 0), "OverlayButton", {0, 0}, {100, 100});
    h.frames();
    EXPECT_EQ(hit({0, 0}), "OverlayButton");
    EXPECT_EQ(hit({0, 200}), "none");

    // Moved up by 300, the button is centred at 940 on the screen, clear of the overlay button
    // that hid it.
    world->findChild("WorldButton")->setLocalPosition({0, 300, 0});
    h.frames();
    PointerEventData e;
    e.position = {360, 940};
    std::vector<RaycastResult> out;
    arbiter->raycast(e, out);
    ASSERT_EQ(out.size(), 1u) << "the world canvas is hit through its camera";
    EXPECT_EQ(out[0].node->name(), "WorldButton");
    // The distance runs to the canvas origin and not to the point hit at Y 940: the root of 360² +
    // 640² + 1000², about 1240.6.
    EXPECT_FLOAT_EQ(out[0].distance, glm::length(camera.position - Vec3(360, 640, 0))) << "camera to canvas";
}

TEST_F(ArbiterTest, DisabledRaycasterIsNotAsked) {
    SceneNode* upper = page("Upper", 9);
    button(upper, "UpperButton", {0, 0}, {100, 100});
    button(page("Lower", 1), "LowerButton", {0, 0}, {100, 100});
    h.frames();
    EXPECT_EQ(hit({0, 0}), "UpperButton");
    upper->getComponent<RadiusRaycaster>()->setEnabled(false);
    // Disabling takes the raycaster off the list at once, without a frame in between.
    EXPECT_EQ(arbiter->m_enabledList.size(), 1u);
    EXPECT_EQ(hit({0, 0}), "LowerButton");
}

TEST_F(ArbiterTest, RaycasterEnabledBeforeTheArbiterExistsIsNeverAsked) {
    // The first handler has to be gone before the page is built, or the raycaster would register
    // with it.
    h.world.destroyImmediate(arbiter->node());
    SceneNode* early = page("Early", 0);
    button(early, "EarlyButton", {0, 0}, {100, 100});
    arbiter = h.world.createNode("Arbiter")->addComponent<RadiusRaycastHandler>();
    h.frames();
    EXPECT_EQ(hit({0, 0}), "none");
    auto* caster = early->getComponent<RadiusRaycaster>();
    // The raycaster registers only while being enabled, so switching it off and on lets it find
    // the handler that now exists.
    caster->setEnabled(false);
    caster->setEnabled(true);
    EXPECT_EQ(hit({0, 0}), "EarlyButton") << "registered on its next enable";
}

TEST_F(ArbiterTest, HoldersAllReturnToThePool) {
    // Sixty pages overlap at the centre, and each raycaster needs a holder in the same query. The
    // buttons share one name because it does not matter here which page wins.
    for (int i = 0; i < 60; ++i) {
        std::string name = "Page" + std::to_string(i);
        button(page(name.c_str(), i), "B", {0, 0}, {100, 100});
    }
    h.frames();
    EXPECT_EQ(arbiter->m_pool.size(), RadiusRaycastHandler::kPoolSize);
    for (int q = 0; q < 5; ++q)
        EXPECT_EQ(hit({0, 0}), "B");
    EXPECT_GE(arbiter->m_pool.size(), 60u) << "grew by what one query needed";
    EXPECT_TRUE(arbiter->m_rayCasterResults.empty());
    // A returned holder must drop its pointers. The event data belongs to the caller and lives
    // only as long as the query, here inside hit().
    for (const auto& holder : arbiter->m_pool) {
        EXPECT_EQ(holder->m_rayCaster, nullptr);
        EXPECT_EQ(holder->m_eventData, nullptr);
        EXPECT_TRUE(holder->m_list.empty());
    }
}

TEST_F(ArbiterTest, RaycastersReportNothingThemselvesWhileTheArbiterLives) {
    SceneNode* p = page("Page", 0);
    button(p, "A", {0, 0}, {100, 100});
    h.frames();
    PointerEventData e;
    e.position = {360, 640};
    std::vector<RaycastResult> out;
    // Asked directly, the raycaster stays silent although the pointer is on its button, so a
    // caller that asks it and the handler gets the graphic once.
    p->getComponent<RadiusRaycaster>()->raycast(e, out);
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(RadiusRaycastHandler::I(), arbiter);
    EXPECT_EQ(arbiter->eventCamera(), nullptr);
}

} // namespace
