// The coin shop, reached from the home page: tower skins on a snapping pager with page icons, an
// endless carousel of the same skins to spin through, and a button that buys or selects the skin in view.
#pragma once

#include <functional>
#include <vector>

#include "engine/scene/Ref.h"
#include "ui/UIPage.h"

namespace engine {
class UiText;
}
class ScrollRectSnap_CS;
class ScrollSnapRect;
class UIPenItem;

/// Page i of the pager holds the UIPenItem of m_items[i] (with the UISkinItem that gathers the
/// row's parts: its price tag shows the row's cost); chip i of the carousel is the same skin.
/// Turning the pager glides the carousel to the chip, and a carousel that comes to rest (or a tapped
/// chip) turns the pager. A tap on the card in view (its "UseButton") or on "BuyButton" buys or selects
/// it; a tap on a card beside it turns the pager there. The back button, the back key and a
/// gamepad's Start leave the shop for the page it came from. The page does not carry
/// UIShowsCoinCounter: the HUD's counter makes way for the back button, and the shop shows the
/// balance itself.
class UIShopMenu : public engine::Behaviour<UIShopMenu, UIPage> {
public:
    static inline engine::Ref<UIShopMenu> instance;

    engine::Ref<ScrollSnapRect> m_pager;
    engine::Ref<ScrollRectSnap_CS> m_carousel;
    std::vector<engine::Ref<UIPenItem>> m_items; ///< in page order
    engine::Ref<engine::UiText> m_coinText;      ///< the balance
    engine::Ref<engine::UiText> m_actionText;    ///< the label of "BuyButton"
    /// Pictures still to be painted (the skins' previews), one per frame while the shop is up: a
    /// launch that never opens the shop never paints them, and opening it stalls no frame.
    std::vector<std::function<void()>> m_pendingPictures;

    static constexpr const char* BUY_LABEL = "BUY";
    static constexpr const char* SELECT_LABEL = "SELECT";
    static constexpr const char* SELECTED_LABEL = "SELECTED";

    void awake() override;
    /// The first opening: the page's parts are awake now, so the middle is fitted to the screen
    /// before the lists below it measure themselves (their starts come after this one).
    void start() override;
    void onEnable() override;
    void update() override;
    void OnButtonClicked(engine::Button* button) override;

    /// The pager's current page, or -1 without pages.
    int CurrentPage() const;
    UIPenItem* CurrentItem() const;
    /// Buy() on the item; whenever the selection changes, the waiting tower takes the new skin.
    bool Purchase(UIPenItem& item);
    /// The label "BuyButton" shows for the item: the price, SELECT or SELECTED.
    static std::string ActionLabel(const UIPenItem& item);

private:
    void Close();
    void ShowCoins();
    void ShowAction();
    void KeepListsTogether();
    void FitToScreen();
    int PageOf(const UIPenItem* item) const;

    int m_nSyncedPage = -1;
    int m_nShownCoins = -1;
};
