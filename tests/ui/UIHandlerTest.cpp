// The menu stack: navigation edge cases as a table, exact page kinds, two roots, modal arbitration.
#include <gtest/gtest.h>

#include <functional>
#include <typeinfo>

#include "GameUiKit.h"
#include "engine/scene/TypeName.h"
#include "input/RadiusRaycastHandler.h"
#include "support/CaseName.h"

using namespace engine;
using namespace gametest;

namespace {

// Lists the stack bottom first, so the current page comes last. typeid(*p) gives the runtime
// class, which keeps HomePage and a class derived from it apart, and an empty entry becomes "none"
// instead of being dereferenced.
std::vector<std::string> stackNames(const UIHandler& h) {
    std::vector<std::string> out;
    for (const auto& p : h.m_menuStack)
        out.push_back(p ? typeNameOf(typeid(*p)) : "none");
    return out;
}

// One row: run acts on a freshly booted handler and the other fields describe the state
// afterwards. The enabled and showing lists follow registration order (HomePage, HudPage,
// LosePage), not the stack, so a page in the stack twice is listed once.
struct StackCase {
    const char* name;
    std::function<void(UIHandler&)> run;
    std::vector<std::string> stack;
    int counterGrowth;                ///< how much the sorting-order counter rose
    std::vector<std::string> enabled; ///< pages whose input is on afterwards
    std::vector<std::string> showing; ///< pages whose node is active afterwards
    int homeEnables = -1;             ///< HomePage's when-enabled hook count, when checked
};

// clang-format off
const StackCase kCases[] = {
    {"goto the current page again",
     [](UIHandler& h) { h.GotoMenu<HomePage>(); h.GotoMenu<HomePage>(); },
     {"HomePage", "HomePage"}, 2, {"HomePage"}, {"HomePage"}, 2},
    {"replace-last with the current page keeps one entry",
     [](UIHandler& h) { h.GotoMenu<HomePage>(); h.GotoMenu<HomePage>(false, true); },
     {"HomePage"}, 2, {"HomePage"}, {"HomePage"}, 2},
    {"replace-stack leaves only the target; lower pages untouched",
     [](UIHandler& h) { h.GotoMenu<HomePage>(); h.GotoMenu<HudPage>(); h.GotoMenu<LosePage>(true, false); },
     {"LosePage"}, 3, {"LosePage"}, {"HomePage", "HudPage", "LosePage"}, -1},
    {"plain navigation only grows",
     [](UIHandler& h) { h.GotoMenu<HomePage>(); h.GotoMenu<HudPage>(); h.GotoMenu<HomePage>(); h.GotoMenu<HudPage>(); },
     {"HomePage", "HudPage", "HomePage", "HudPage"}, 4, {"HudPage"}, {"HomePage", "HudPage"}, -1},
    {"an unregistered kind changes nothing",
     [](UIHandler& h) { h.GotoMenu<HomePage>(); h.GotoMenu<OrphanPage>(); },
     {"HomePage"}, 1, {"HomePage"}, {"HomePage"}, 1},
    {"a derived class is not its base's kind",
     [](UIHandler& h) { h.GotoMenu<HomePageVariant>(); },
     {}, 0, {}, {}, 0},
    {"pop the only page",
     [](UIHandler& h) { h.GotoMenu<HomePage>(); h.PopMenu(); },
     {}, 1, {}, {"HomePage"}, 1},
    {"pop back to the page below, enabled again without being re-shown",
     [](UIHandler& h) { h.GotoMenu<HomePage>(); h.GotoMenu<HudPage>(); h.PopMenu(); },
     {"HomePage"}, 2, {"HomePage"}, {"HomePage", "HudPage"}, 1},
    {"pop on an empty stack",
     [](UIHandler& h) { h.PopMenu(); },
     {}, 0, {}, {}, 0},
    {"index equal to the page count shows page 0 off the stack",
     [](UIHandler& h) { h.GotoMenu<HudPage>(); h.GotoMenu(3); },
     {"HudPage"}, 1, {"HomePage", "HudPage"}, {"HomePage"}, 1},
    {"index 4 wraps to page 1",
     [](UIHandler& h) { h.GotoMenu(4); },
     {}, 0, {"HudPage"}, {"HudPage"}, 0},
    {"negative index does nothing",
     [](UIHandler& h) { h.GotoMenu<HudPage>(); h.GotoMenu(-1); },
     {"HudPage"}, 1, {"HudPage"}, {"HudPage"}, 0},
};
// clang-format on

class MenuStackCases : public ::testing::TestWithParam<StackCase> {};

// Runs one row and compares four things that move independently: stack, counter, input and
// visibility. Popping the only page, for example, empties the stack and turns its input off, yet
// the page stays active and the counter keeps its growth of 1.
TEST_P(MenuStackCases, Navigation) {
    const StackCase& c = GetParam();
    GameUiHarness h;
    UIHandler* handler = h.boot();
    ASSERT_NE(handler, nullptr);
    // The counter is read through a static call, so the test measures growth from here and does
    // not depend on the value booting left.
    const int counterBefore = UIHandler::SortingOrder();
    c.run(*handler);
    EXPECT_EQ(stackNames(*handler), c.stack) << c.name;
    EXPECT_EQ(UIHandler::SortingOrder() - counterBefore, c.counterGrowth) << c.name;
    std::vector<std::string> enabled, showing;
    for (const auto& p : handler->m_menus) {
        if (p->IsEnabled()) enabled.push_back(typeNameOf(typeid(*p)));
        if (p->node()->activeSelf()) showing.push_back(typeNameOf(typeid(*p)));
    }
    EXPECT_EQ(enabled, c.enabled) << c.name;
    EXPECT_EQ(showing, c.showing) << c.name;
    if (c.homeEnables >= 0) {
        EXPECT_EQ(h.page<HomePage>()->enables, c.homeEnables) << c.name;
    }
    if (c.stack.empty()) {
        EXPECT_EQ(handler->GetCurrMenu(), nullptr) << c.name;
    }
}

// Rows by index use the remainder by the three pages: 3 gives page 0 and 4 gives page 1. They
// leave stack and counter alone. Going from HudPage to index 3 hides HudPage but leaves its input
// on, so both pages are listed as enabled and one as showing.
INSTANTIATE_TEST_SUITE_P(Table, MenuStackCases, ::testing::ValuesIn(kCases), test::CaseName());

TEST(UIHandlerTest, RegistersChildPagesInOrderWithTheirIndex) {
    GameUiHarness h;
    UIHandler* handler = h.boot();
    ASSERT_EQ(handler->m_menus.size(), 3u);
    EXPECT_EQ(handler->GetMenu<HomePage>()->GetIndex(), 0);
    EXPECT_EQ(handler->GetMenu<HudPage>()->GetIndex(), 1);
    EXPECT_EQ(handler->GetMenu<LosePage>()->GetIndex(), 2);
    EXPECT_EQ(handler->GetMenu(typeid(OrphanPage)), nullptr);
    EXPECT_EQ(handler->GetMenuObj(typeid(HudPage))->name(), "HudPage");
    EXPECT_FALSE(handler->IsMenuShowing(typeid(HomePage))) << "pages start hidden";
    // An unregistered kind counts as not showing, though it has no page to ask.
    EXPECT_TRUE(handler->IsMenuNotShowing(typeid(OrphanPage)));
    EXPECT_EQ(handler->node()->scene(), &h.world.persistentScene()) << "the root survives scene loads";
}

TEST(UIHandlerTest, SecondRootDestroysItselfAndTheFirstStays) {
    GameUiHarness h;
    UIHandler* first = h.boot();
    // Ref becomes null once its node is destroyed, which a plain pointer could not report. The
    // frame below is needed because destruction is deferred.
    const Ref<SceneNode> second(h.world.instantiate(*h.world.loadResource(UiRootTemplate::kPath)));
    h.frames();
    EXPECT_EQ(UIHandler::InstanceT(), first);
    EXPECT_TRUE(second == nullptr) << "destroyed at the end of the frame";
    EXPECT_NE(RadiusRaycastHandler::I(), nullptr) << "the first root's arbiter is still the live one";
}

TEST(UIHandlerTest, CurrentMenuQueriesMatchExactKinds) {
    GameUiHarness h;
    UIHandler* handler = h.boot();
    handler->GotoMenu<HomePage>();
    EXPECT_TRUE(handler->IsCurrMenu(typeid(HomePage)));
    // Neither a derived class nor the base matches; comparison is by exact type, with no walk
    // along the hierarchy.
    EXPECT_FALSE(handler->IsCurrMenu(typeid(HomePageVariant)));
    EXPECT_FALSE(handler->IsCurrMenu(typeid(UIPage)));
    EXPECT_EQ(UiScenes::CurrentPageName(), "HomePage");
    // Enable and Show are separate switches: the first is about input, the second about the node
    // being active.
    handler->Enable(typeid(HomePage), false);
    EXPECT_FALSE(h.page<HomePage>()->IsEnabled());
    handler->Show(typeid(HomePage), false);
    EXPECT_FALSE(handler->IsMenuShowing(typeid(HomePage)));
}

TEST(UIHandlerTest, SortingOrderBringsTheLaterPageToTheFront) {
    GameUiHarness h;
    UIHandler* handler = h.boot();
    // The two calls in turn give HomePage the higher order. The comparison then sorts descending:
    // -1 places the page with the higher order first, and equal orders give 0.
    handler->UpdateSortingOrder(typeid(HudPage));
    handler->UpdateSortingOrder(typeid(HomePage));
    EXPECT_GT(h.page<HomePage>()->GetSortingOrder(), h.page<HudPage>()->GetSortingOrder());
    EXPECT_EQ(UIPage::SortingOrderSort(h.page<HomePage>(), h.page<HudPage>()), -1);
    EXPECT_EQ(UIPage::SortingOrderSort(h.page<HudPage>(), h.page<HomePage>()), 1);
    EXPECT_EQ(UIPage::SortingOrderSort(h.page<HudPage>(), h.page<HudPage>()), 0);
}

TEST(UIHandlerTest, ModalPageTakesTouchesFromThePagesBelowIt) {
    GameUiHarness h;
    UIHandler* handler = h.boot();
    LosePage* p = h.page<LosePage>(); // modal: its backdrop is a raycast target
    HudPage* q = h.page<HudPage>();
    HomePage* r = h.page<HomePage>();
    for (UIPage* page : {static_cast<UIPage*>(p), static_cast<UIPage*>(q), static_cast<UIPage*>(r)})
        page->Show(true);
    p->SetSortingOrder(10);
    q->SetSortingOrder(5);
    r->SetSortingOrder(3);
    ASSERT_TRUE(p->IsModalUI());
    ASSERT_FALSE(q->IsModalUI());
    // Enabled in the order 3, 10, 5, so the list cannot be right by arrival alone. HudPage joins
    // after the modal page and still loses its raycaster, because its order is below.
    handler->OnMenuEnable(r);
    handler->OnMenuEnable(p);
    handler->OnMenuEnable(q);
    ASSERT_EQ(handler->ActivedMenus().size(), 3u);
    EXPECT_EQ(handler->ActivedMenus()[0].get(), p) << "front-most first";
    EXPECT_TRUE(p->m_raycaster->enabled());
    EXPECT_FALSE(q->m_raycaster->enabled());
    EXPECT_FALSE(r->m_raycaster->enabled());
    // Blocked is not disabled: HudPage remains an enabled menu while the modal page holds the
    // touches.
    EXPECT_TRUE(handler->IsMenuEnabled(typeid(HudPage)));

    handler->OnMenuDisable(p);
    EXPECT_TRUE(q->m_raycaster->enabled());
    EXPECT_TRUE(r->m_raycaster->enabled());
    EXPECT_FALSE(handler->IsMenuEnabled(typeid(LosePage)));
    // Null is ignored both ways: the list keeps its two pages.
    handler->OnMenuDisable(nullptr);
    handler->OnMenuEnable(nullptr);
    EXPECT_EQ(handler->ActivedMenus().size(), 2u);
}

TEST(UIHandlerTest, LoadAllMenusClonesTheFolderOnlyWhenEmpty) {
    GameUiHarness h;
    SceneNode* root = h.world.createNode("EmptyRoot");
    // Added to a bare root instead of booting the usual one, so the menus and children found later
    // come from LoadAllMenus.
    auto* handler = root->addComponent<UIHandler>();
    handler->LoadAllMenus();
    ASSERT_EQ(handler->m_menus.size(), 3u);
    EXPECT_EQ(root->childCount(), 3u);
    ASSERT_EQ(handler->m_prefabMenus.size(), 3u);
    EXPECT_EQ(handler->m_menus[2]->GetIndex(), 2);
    EXPECT_NE(handler->m_menus[0].get(), handler->m_prefabMenus[0].get()) << "clones, not the templates";
    // The root already has children, so a second call adds none; without that check there would be
    // six.
    handler->LoadAllMenus();
    EXPECT_EQ(root->childCount(), 3u);
}

TEST(UIHandlerTest, GetResourcesRebuildsTheChildrenAndGathersReferences) {
    GameUiHarness h;
    SceneNode* tpl = h.world.createNode("Authoring", nullptr, &h.world.templates());
    auto* handler = tpl->addComponent<UIHandler>();
    // A leftover child that matches no page: it must be gone after the rebuild, and no frame is
    // run to wait for its removal.
    h.world.createNode("Stale", tpl);
    handler->GetResources();
    ASSERT_EQ(tpl->childCount(), 3u);
    EXPECT_EQ(tpl->findChild("Stale"), nullptr);
    auto* lose = tpl->findChild("LosePage")->getComponent<LosePage>();
    EXPECT_TRUE(lose->m_canvasGroup);
    EXPECT_TRUE(lose->m_canvas);
    EXPECT_TRUE(lose->m_darkBG);
    EXPECT_TRUE(lose->m_raycaster);
    // Checked before the size, as reading an empty optional through -> is undefined.
    ASSERT_TRUE(lose->m_buttons.has_value());
    EXPECT_EQ(lose->m_buttons->size(), 3u) << "the backdrop and two buttons";
    EXPECT_EQ(lose->GetIndex(), 2);
}

} // namespace
