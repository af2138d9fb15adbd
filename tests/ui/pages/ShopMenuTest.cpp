// The coin shop in the shipped game, through taps, drags and keys as a player gives them: the way in
// and out, buying and selecting skins, the pager and the carousel together, the selection at launch,
// and the tower in the selected skin.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "core/PrefKeys.h"
#include "engine/render/MeshFilter.h"
#include "engine/runtime/Input.h"
#include "engine/runtime/MainAction.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/TowerSkins.h"
#include "presentation/HudCoinCounter.h"
#include "support/CaseName.h"
#include "support/GameHostFixture.h"
#include "ui/ScrollRectSnap_CS.h"
#include "ui/ScrollSnapRect.h"
#include "ui/UIMainButton.h"
#include "ui/UISnapItem.h"
#include "ui/pages/UIPenItem.h"
#include "ui/pages/UIShopMenu.h"
#include "ui/pages/UITextPopupMenu.h"

namespace {

using engine::SceneNode;
using engine::Vec2;

/// The centre of a rectangle on screen (pixels from the lower left).
Vec2 centreOf(const SceneNode* node) {
    if (!node) return Vec2(-1);
    const auto corners = node->getComponent<engine::RectTransform>()->worldCorners();
    return (Vec2(corners[0]) + Vec2(corners[2])) * 0.5f;
}

SceneNode* findNamed(const SceneNode& node, std::string_view name) {
    for (const auto& c : node.children()) {
        if (c->name() == name) return c.get();
        if (SceneNode* found = findNamed(*c, name)) return found;
    }
    return nullptr;
}

class ShopTest : public ::testing::Test {
protected:
    /// Home, then the shop button, until the shop has faded in.
    void openShop() {
        ASSERT_TRUE(g.playUntilHome(30));
        tapButton(*UIHomeMenu::instance->node(), "ShopButton");
        shop = UIShopMenu::instance.get();
        ASSERT_NE(shop, nullptr);
        ASSERT_TRUE(g.handler().IsCurrMenu(typeid(UIShopMenu)));
        g.run(40);
    }
    void tapButton(const SceneNode& page, const char* name) {
        SceneNode* button = UIMainButton::FindButton(page, name);
        ASSERT_NE(button, nullptr) << name;
        g.tapAt(centreOf(button));
    }
    void tap(const char* name) { tapButton(*shop->node(), name); }
    /// A drag across a part of the page by `dx` pixels in `frames` frames, then the release.
    void dragAcross(const char* part, float dx, int frames) {
        const Vec2 from = centreOf(findNamed(*shop->node(), part)) - Vec2(dx * 0.5f, 0);
        engine::Input::injectPointerDown(from);
        g.tick();
        for (int i = 1; i <= frames; ++i) {
            engine::Input::injectPointerMove(
                from + Vec2(dx * static_cast<float>(i) / static_cast<float>(frames), 0));
            g.tick();
        }
        engine::Input::injectPointerUp(from + Vec2(dx, 0));
        g.tick();
    }
    /// A quick swipe to the left on the pager: the next skin.
    void nextSkin() {
        dragAcross("Pager", -180, 5);
        g.run(60);
    }
    int coins() { return g.prefs.getInt(PrefKeys::COINS, 0); }
    std::string actionLabel() { return shop->m_actionText->text(); }
    bool hudShown() { return HudCoinCounter::Wanted(); }
    /// The colour the waiting tower's moving tile (level 0) wears.
    engine::Rgba8 levelZeroColour() {
        const auto* mesh = g.stack().MovingTile()->getComponent<engine::MeshFilter>();
        return mesh->mesh().colors.front();
    }

    test_support::GameHostFixture g;
    UIShopMenu* shop = nullptr;
};

TEST_F(ShopTest, TheHomePageLeadsInAndEveryWayBackLeadsHome) {
    openShop();
    EXPECT_TRUE(shop->IsEnabled());
    EXPECT_FALSE(UIHomeMenu::instance->IsEnabled());
    EXPECT_FALSE(hudShown()) << "the HUD's coin counter would sit on the back button";

    tap("BackButton");
    EXPECT_TRUE(g.handler().IsCurrMenu(typeid(UIHomeMenu)));
    EXPECT_FALSE(shop->IsEnabled());
    EXPECT_TRUE(hudShown());
    g.run(40);
    EXPECT_FALSE(shop->node()->activeSelf()) << "faded out";

    tapButton(*UIHomeMenu::instance->node(), "ShopButton");
    g.run(40);
    engine::Input::injectKeyDown(engine::Key::Back);
    g.tick();
    engine::Input::injectKeyUp(engine::Key::Back);
    g.tick();
    EXPECT_TRUE(g.handler().IsCurrMenu(typeid(UIHomeMenu))) << "the back key";

    tapButton(*UIHomeMenu::instance->node(), "ShopButton");
    g.run(40);
    EXPECT_TRUE(engine::MainAction::trigger()) << "a gamepad's Start";
    g.tick();
    EXPECT_TRUE(g.handler().IsCurrMenu(typeid(UIHomeMenu)));
    EXPECT_FALSE(g.stack().m_bStarted) << "no run started on the way";
}

TEST_F(ShopTest, OpensOnTheSkinTheTowerWearsWithItsMarkAndTheBalance) {
    g.prefs.setInt(PrefKeys::COINS, 321);
    openShop();
    EXPECT_EQ(shop->CurrentPage(), 0);
    EXPECT_EQ(shop->m_coinText->text(), "321");
    EXPECT_EQ(actionLabel(), UIShopMenu::SELECTED_LABEL);
    UIPenItem* first = shop->m_items[0].get();
    EXPECT_FALSE(first->m_lockedFrame->activeSelf()) << "skin 1 is owned from the start";
    EXPECT_TRUE(first->m_selected->node()->activeSelf());
    EXPECT_EQ(g.prefs.getInt(PrefKeys::PenKey(1), 0), 1);
    ASSERT_EQ(shop->m_items.size(), TowerSkins::All().size());
    for (std::size_t i = 1; i < shop->m_items.size(); ++i) {
        EXPECT_TRUE(shop->m_items[i]->m_lockedFrame->activeSelf()) << "skin " << i + 1;
        EXPECT_FALSE(shop->m_items[i]->m_selected->node()->activeSelf()) << "skin " << i + 1;
        const SceneNode* price = findNamed(*shop->m_items[i]->node(), "PriceText");
        ASSERT_NE(price, nullptr);
        EXPECT_EQ(price->getComponent<engine::UiText>()->text(), "200") << "the row's price tag";
    }
    nextSkin();
    EXPECT_EQ(shop->CurrentPage(), 1);
    EXPECT_EQ(actionLabel(), "BUY 200");
}

// A launch that never opens the shop never paints its pictures; opened, it paints one per frame.
TEST_F(ShopTest, ThePicturesArePaintedOnlyOnceTheShopOpens) {
    ASSERT_TRUE(g.playUntilHome(30));
    UIShopMenu* closed = g.handler().GetMenu<UIShopMenu>();
    ASSERT_NE(closed, nullptr);
    EXPECT_EQ(closed->m_pendingPictures.size(), TowerSkins::All().size()) << "one picture per skin, none yet";
    const engine::UiSprite* picture = closed->m_items[0]->m_penImage->sprite.get();
    ASSERT_NE(picture, nullptr);
    const engine::UiTexture* texture = picture->texture;
    const int mid = texture->width() / 2;
    EXPECT_EQ(texture->pixel(mid, mid).a, 0) << "blank until the shop opens";

    tapButton(*UIHomeMenu::instance->node(), "ShopButton");
    shop = UIShopMenu::instance.get();
    g.run(static_cast<int>(TowerSkins::All().size()) + 1);
    EXPECT_TRUE(shop->m_pendingPictures.empty());
    EXPECT_EQ(texture->pixel(mid, mid).a, 255) << "the first skin's tower";
    const UISnapItem* chip = shop->m_carousel->m_list[0].get();
    EXPECT_EQ(chip->getComponent<engine::UiImage>()->sprite->texture, texture)
        << "the chip shows the same picture";
}

// Exactly the price: the coins go, the skin is owned and selected, and the waiting tower wears it
// at once; the next run's scene is built in it too.
TEST_F(ShopTest, ExactlyEnoughCoinsBuyTheSkinInViewAndTheTowerWearsIt) {
    g.prefs.setInt(PrefKeys::COINS, UIPenItem::PRICE);
    openShop();
    const engine::Rgba8 before = levelZeroColour();
    nextSkin();
    tap("BuyButton");
    const TowerSkin& ocean = *TowerSkins::Find(2);
    EXPECT_EQ(coins(), 0);
    EXPECT_EQ(g.prefs.getInt("Pen002", 0), 1);
    EXPECT_EQ(g.prefs.getInt(PrefKeys::CURR_PEN, 0), 2);
    EXPECT_EQ(UIPenItem::SelectedID(), 2);
    EXPECT_FALSE(shop->m_items[1]->m_lockedFrame->activeSelf());
    g.tick();
    EXPECT_EQ(actionLabel(), UIShopMenu::SELECTED_LABEL);
    EXPECT_EQ(shop->m_coinText->text(), "0");
    int marks = 0;
    for (const auto& item : shop->m_items)
        marks += item->m_selected->node()->activeSelf() ? 1 : 0;
    EXPECT_EQ(marks, 1);
    EXPECT_TRUE(shop->m_items[1]->m_selected->node()->activeSelf());

    EXPECT_EQ(g.stack().m_gameColors, ocean.palette) << "the waiting tower took the skin";
    EXPECT_EQ(levelZeroColour(), ocean.palette[2]) << "level 0 is P2";
    EXPECT_NE(levelZeroColour(), before);

    // The next run's scene.
    tap("BackButton");
    g.stack().OnButtonClick(IngameScene::NAME);
    TheStack* old = &g.stack();
    ASSERT_TRUE(g.runUntil([&] { return TheStack::instance && TheStack::instance.get() != old; }, 600));
    g.run(2);
    EXPECT_EQ(g.stack().m_gameColors, ocean.palette);
    EXPECT_EQ(levelZeroColour(), ocean.palette[2]);
}

TEST_F(ShopTest, OneCoinShortSaysSoAndStoresNothing) {
    g.prefs.setInt(PrefKeys::COINS, UIPenItem::PRICE - 1);
    openShop();
    nextSkin();
    tap("BuyButton");
    UITextPopupMenu* popup = UITextPopupMenu::instance.get();
    ASSERT_NE(popup, nullptr);
    EXPECT_TRUE(popup->IsEnabled());
    EXPECT_EQ(popup->m_popupText->text(), "Not enough coins!!!");
    EXPECT_EQ(coins(), UIPenItem::PRICE - 1);
    EXPECT_FALSE(g.prefs.hasKey("Pen002"));
    EXPECT_FALSE(g.prefs.hasKey(PrefKeys::CURR_PEN));
    EXPECT_EQ(UIPenItem::SelectedID(), 1);
    EXPECT_TRUE(shop->m_items[1]->m_lockedFrame->activeSelf());
    EXPECT_EQ(g.stack().m_gameColors, TowerSkins::Find(1)->palette);
    EXPECT_EQ(actionLabel(), "BUY 200");
}

// A tap on the card in view does what the buy button does: an owned skin is selected again for free.
TEST_F(ShopTest, AnOwnedSkinIsSelectedAgainWithoutSpending) {
    g.prefs.setInt(PrefKeys::COINS, 50);
    g.prefs.setInt("Pen002", 1);
    openShop();
    EXPECT_FALSE(shop->m_items[1]->m_lockedFrame->activeSelf());
    nextSkin();
    EXPECT_EQ(actionLabel(), UIShopMenu::SELECT_LABEL);
    g.tapAt(centreOf(findNamed(*shop->node(), "Pager")));
    EXPECT_EQ(UIPenItem::SelectedID(), 2);
    EXPECT_EQ(g.prefs.getInt(PrefKeys::CURR_PEN, 0), 2);
    EXPECT_EQ(coins(), 50);
    EXPECT_EQ(g.stack().m_gameColors, TowerSkins::Find(2)->palette);
    // And back to the first, also owned.
    dragAcross("Pager", 180, 5);
    g.run(60);
    tap("BuyButton");
    EXPECT_EQ(UIPenItem::SelectedID(), 1);
    EXPECT_EQ(g.prefs.getInt(PrefKeys::CURR_PEN, 0), 1);
    EXPECT_EQ(coins(), 50);
}

// Turn one list and the other follows: a tapped chip turns the pager, a swiped pager glides the
// carousel, a carousel dragged and let go turns the pager to where it comes to rest.
TEST_F(ShopTest, TheCarouselAndThePagerStayOnOneSkin) {
    openShop();
    ScrollSnapRect& pager = *shop->m_pager;
    ScrollRectSnap_CS& carousel = *shop->m_carousel;
    EXPECT_EQ(carousel.GetCurrentSel(), 0);

    auto chip = [&](int skin) { return centreOf(carousel.m_list[static_cast<std::size_t>(skin)]->node()); };
    g.tapAt(chip(2)); // two chips to the right
    EXPECT_EQ(pager._currentPage, 2);
    g.run(120);
    EXPECT_EQ(carousel.GetCurrentSel(), 2);
    EXPECT_EQ(shop->CurrentPage(), 2);
    EXPECT_NEAR(pager._container->anchoredPosition().x, pager._pagePositions[2].x, 0.5f);

    nextSkin();
    EXPECT_EQ(pager._currentPage, 3);
    g.run(120);
    EXPECT_EQ(carousel.GetCurrentSel(), 3) << "the carousel glided after the pager";

    dragAcross("Carousel", 250, 25); // about two chips back, and it flies on a little
    g.run(240);
    EXPECT_FALSE(carousel.IsScrolling());
    EXPECT_EQ(pager._currentPage, carousel.GetCurrentSel());
    EXPECT_NE(carousel.GetCurrentSel(), 3);
    EXPECT_EQ(shop->CurrentPage(), carousel.GetCurrentSel());

    // Round the wrap: from the first skin one chip to the left is the last.
    pager.LerpToPage(0);
    g.run(180);
    EXPECT_EQ(carousel.GetCurrentSel(), 0);
    const int last = static_cast<int>(TowerSkins::All().size()) - 1;
    EXPECT_LT(chip(last).x, chip(0).x) << "wrapped round to the left of the first";
    g.tapAt(chip(last));
    g.run(120);
    EXPECT_EQ(pager._currentPage, last);
}

struct LaunchCase {
    const char* name;
    int storedSelection;  ///< "CurrPen"; 0: none stored
    const char* ownedKey; ///< set to 1; nullptr: none
    int selectedAtLaunch;
};

class ShopAtLaunch : public ::testing::TestWithParam<LaunchCase> {};

// The chosen skin stays chosen across a restart when the player owns it; the scene is built in it.
TEST_P(ShopAtLaunch, TheStoredSelectionComesBackWhenItIsOwned) {
    const LaunchCase& c = GetParam();
    test_support::GameHostFixture g;
    if (c.storedSelection) g.prefs.setInt(PrefKeys::CURR_PEN, c.storedSelection);
    if (c.ownedKey) g.prefs.setInt(c.ownedKey, 1);
    ASSERT_TRUE(g.playUntilHome(2));
    EXPECT_EQ(UIPenItem::SelectedID(), c.selectedAtLaunch);
    EXPECT_EQ(g.stack().m_gameColors, TowerSkins::Find(c.selectedAtLaunch)->palette);
    EXPECT_EQ(g.prefs.getInt(PrefKeys::PenKey(1), 0), 1) << "skin 1 is the player's from the start";
}

INSTANTIATE_TEST_SUITE_P(
    Stored, ShopAtLaunch,
    ::testing::Values(LaunchCase{"OwnedSkin", 3, "Pen003", 3}, LaunchCase{"TheLastSkin", 8, "Pen008", 8},
                      LaunchCase{"NotOwned", 5, nullptr, 1}, LaunchCase{"OwnedButAnotherOne", 5, "Pen004", 1},
                      LaunchCase{"NoSuchSkin", 99, "Pen099", 1}, LaunchCase{"Negative", -3, "Pen-003", 1},
                      LaunchCase{"NothingStored", 0, nullptr, 1}),
    test::CaseName());

} // namespace
