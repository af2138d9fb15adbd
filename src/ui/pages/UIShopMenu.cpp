// UIShopMenu: the pager and the carousel kept on one skin, purchases, the balance and the way back.
#include "ui/pages/UIShopMenu.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "core/SoundManager.h"
#include "engine/runtime/Input.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiText.h"
#include "game/TheStack.h"
#include "game/TowerSkins.h"
#include "ui/ScrollRectSnap_CS.h"
#include "ui/ScrollSnapRect.h"
#include "ui/UIHandler.h"
#include "ui/UIKeepAboveBanner.h"
#include "ui/pages/UIPenItem.h"
#include "ui/pages/UISkinItem.h"

namespace {

void click() {
    if (SoundManager* sounds = SoundManager::instance) sounds->Click();
}

} // namespace

void UIShopMenu::awake() {
    instance = this;
    UIPage::awake();
}

// Brings pager, carousel, price tags, balance and action label in line before the first update.
// The search does not stop at a match, so the last matching item decides, and with no match the
// shop opens on page 0.
void UIShopMenu::onEnable() {
    // The shop opens on the skin the tower wears.
    int page = 0;
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (m_items[i] && m_items[i]->m_nID == UIPenItem::SelectedID()) page = static_cast<int>(i);
    if (ScrollSnapRect* pager = m_pager.get()) {
        pager->startingPage = page;
        // A glide left running when the shop was closed must not carry the page away again.
        pager->LerpToPage(page);
        pager->SetPage(page);
    }
    if (ScrollRectSnap_CS* carousel = m_carousel.get()) carousel->SetDesiredSel(page, true);
    // Both lists now stand on this page; recording it keeps KeepListsTogether from taking the
    // opening position for a turn of the pager and starting a glide.
    m_nSyncedPage = page;
    for (const auto& item : m_items) {
        UIPenItem* i = item.get();
        if (!i) continue;
        i->UpdateStatus();
        // The row's own parts carry its price tag.
        if (const UISkinItem* parts = i->getComponent<UISkinItem>())
            if (engine::UiText* price = parts->m_priceText.get())
                price->setText(std::to_string(parts->m_nCost));
    }
    FitToScreen();
    // Forces the next ShowCoins to write the label, which it would skip if the balance equalled
    // the one shown last time.
    m_nShownCoins = -1;
    ShowCoins();
    ShowAction();
}

void UIShopMenu::start() {
    FitToScreen();
}

void UIShopMenu::FitToScreen() {
    // Clear of the banner and the top bar from the first frame on (the helpers fit late in the frame).
    for (UIKeepAboveBanner* keep : getComponentsInChildren<UIKeepAboveBanner>(false))
        keep->Fit();
}

void UIShopMenu::update() {
    UIPage::update();
    if (!m_pendingPictures.empty()) {
        // Moved out and erased before it runs, so a painter that adds to the list cannot disturb
        // the function being executed. An empty function uses up its frame without painting.
        const std::function<void()> paint = std::move(m_pendingPictures.front());
        m_pendingPictures.erase(m_pendingPictures.begin());
        if (paint) paint();
    }
    if (!IsEnabled()) return;
    if (engine::Input::getKeyDown(engine::Key::Back)) {
        Close();
        return;
    }
    KeepListsTogether();
    ShowCoins();
    ShowAction();
}

void UIShopMenu::Close() {
    click();
    UIHandler* ui = UIHandler::InstanceT();
    // Popping is right only while the shop is the current menu; otherwise it would remove some
    // other page, so the shop just disables itself.
    if (ui && ui->GetCurrMenu() == this)
        ui->PopMenu();
    else
        Enable(false);
}

int UIShopMenu::CurrentPage() const {
    const ScrollSnapRect* pager = m_pager.get();
    if (!pager || m_items.empty()) return -1;
    // The pager's page may lie outside the item list: page 7 with 5 items reads as 4, which keeps
    // the index in CurrentItem valid.
    return std::clamp(pager->_currentPage, 0, static_cast<int>(m_items.size()) - 1);
}

// Null without pages, and also when the entry for the current page refers to nothing, so callers
// test the result.
UIPenItem* UIShopMenu::CurrentItem() const {
    const int page = CurrentPage();
    return page < 0 ? nullptr : m_items[static_cast<std::size_t>(page)].get();
}

int UIShopMenu::PageOf(const UIPenItem* item) const {
    for (std::size_t i = 0; i < m_items.size(); ++i)
        if (item && m_items[i].get() == item) return static_cast<int>(i);
    return -1;
}

// m_nSyncedPage is the last page both lists agreed on, and whichever list differs from it is the
// one the player moved. With 2 agreed and the pager turned to 3, 3 is recorded and the carousel
// sent there; once it rests on chip 3 nothing differs any more. Without that record the two lists
// could keep chasing each other.
void UIShopMenu::KeepListsTogether() {
    ScrollSnapRect* pager = m_pager.get();
    ScrollRectSnap_CS* carousel = m_carousel.get();
    if (!pager || !carousel) return;
    const int page = pager->_currentPage;
    if (page != m_nSyncedPage) {
        // The pager was turned: the carousel glides to the same skin.
        m_nSyncedPage = page;
        carousel->SetDesiredSel(page, false);
        return;
    }
    // While the carousel moves or still has a target, its current chip may be one it is only
    // passing, and following it would drag the pager along.
    if (carousel->IsScrolling() || carousel->m_desiredSelection >= 0) return;
    // The carousel came to rest on another skin: the pager follows.
    const int chip = carousel->GetCurrentSel();
    if (chip >= 0 && chip != m_nSyncedPage && chip < static_cast<int>(m_items.size())) {
        m_nSyncedPage = chip;
        pager->LerpToPage(chip);
    }
}

std::string UIShopMenu::ActionLabel(const UIPenItem& item) {
    // Tested before ownership, since an owned skin that is also the selected one would otherwise
    // read SELECT.
    if (item.m_nID == UIPenItem::SelectedID()) return SELECTED_LABEL;
    if (item.IsOwned()) return SELECT_LABEL;
    return std::string(BUY_LABEL) + " " + std::to_string(UIPenItem::PRICE);
}

void UIShopMenu::ShowAction() {
    engine::UiText* text = m_actionText.get();
    const UIPenItem* item = CurrentItem();
    if (!text || !item) return;
    const std::string label = ActionLabel(*item);
    // This runs every frame, so the label is written only when it differs.
    if (text->text() != label) text->setText(label);
}

void UIShopMenu::ShowCoins() {
    const int coins = PlayerPrefs::GetCount(PrefKeys::COINS);
    if (coins == m_nShownCoins) return;
    m_nShownCoins = coins;
    if (engine::UiText* text = m_coinText.get()) text->setText(std::to_string(coins));
}

// The palette follows a change of SelectedID rather than the result of Buy, so a tap that only
// selects a skin recolours the tower too. The coin sound and the HUD refresh depend on an actual
// purchase.
bool UIShopMenu::Purchase(UIPenItem& item) {
    const int before = UIPenItem::SelectedID();
    const bool bought = item.Buy();
    TheStack* stack = TheStack::instance.get();
    if (stack && UIPenItem::SelectedID() != before) stack->SetPalette(TowerSkins::Current().palette);
    if (bought) {
        if (stack) stack->ShowStoredCoins(); // the HUD's counter, for when the shop gives way to it
        if (SoundManager* sounds = SoundManager::instance) sounds->Coin();
    }
    ShowCoins();
    ShowAction();
    return bought;
}

void UIShopMenu::OnButtonClicked(engine::Button* button) {
    if (!button || !button->node()) return;
    const std::string_view name = button->node()->name();
    if (name == "BackButton") {
        Close();
    } else if (name == "BuyButton") {
        click();
        if (UIPenItem* item = CurrentItem()) Purchase(*item);
    } else if (name == "UseButton") {
        click();
        UIPenItem* item = button->node()->getComponentInParent<UIPenItem>();
        const int page = PageOf(item);
        // PageOf gives -1 for a null item as well as an unlisted one, so this return also protects
        // the dereference of item below.
        if (page < 0) return;
        if (page == CurrentPage()) {
            Purchase(*item);
        } else if (ScrollSnapRect* pager = m_pager.get()) {
            pager->LerpToPage(page); // a card beside the one in view: turn to it first
        }
    } else if (name == "Chip") {
        click();
        ScrollRectSnap_CS* carousel = m_carousel.get();
        auto* rect = button->getComponent<engine::RectTransform>();
        if (!carousel || !rect) return;
        // Read before OnItemClick, so it is the index of the chip as it was tapped.
        const int index = carousel->GetItemIndex(rect);
        carousel->OnItemClick(rect);
        if (index >= 0 && index < static_cast<int>(m_items.size()) && index != m_nSyncedPage)
            if (ScrollSnapRect* pager = m_pager.get()) {
                // Recorded along with the tap, because the carousel is already on its way;
                // otherwise the pager's turn would look like the player's and set the carousel a
                // second target.
                m_nSyncedPage = index;
                pager->LerpToPage(index);
            }
    } else if (name == "PrevButton" || name == "NextButton") {
        click(); // the pager turns itself
    }
}
