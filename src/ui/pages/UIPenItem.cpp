// UIPenItem: ownership from the store, the selection mark, and the purchase written as one change.
#include "ui/pages/UIPenItem.h"

#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "engine/math/Saturating.h"
#include "engine/scene/SceneNode.h"
#include "engine/ui/UiImage.h"
#include "ui/pages/UITextPopupMenu.h"

std::string UIPenItem::Key(int id) {
    return PrefKeys::PenKey(id);
}

bool UIPenItem::IsOwned() const {
    return PlayerPrefs::GetInt(Key(m_nID), 0) == 1;
}

void UIPenItem::start() {
    UpdateStatus();
}

void UIPenItem::UpdateStatus() {
    if (engine::SceneNode* lock = m_lockedFrame.get()) lock->setActive(!IsOwned());
}

void UIPenItem::update() {
    engine::UiImage* mark = m_selected.get();
    if (!mark) return;
    const bool selected = m_nID == SelectedID();
    if (mark->node()->activeSelf() != selected) mark->node()->setActive(selected);
}

bool UIPenItem::Buy() {
    if (m_nID == SelectedID()) return false;
    if (IsOwned()) {
        SelectedID(m_nID);
        PlayerPrefs::SetInt(PrefKeys::CURR_PEN, m_nID);
        return false;
    }
    const int balance = PlayerPrefs::GetCount(PrefKeys::COINS);
    if (balance < PRICE) {
        if (UITextPopupMenu* popup = UITextPopupMenu::instance.get())
            popup->ShowText(NOT_ENOUGH_COINS, false);
        return false;
    }
    // The coins, the ownership and the selection land in the store together or not at all: a
    // crash between them must neither take the coins for nothing nor give the item for free.
    const std::string key = Key(m_nID);
    PlayerPrefs::SetInts(
        {{PrefKeys::COINS, engine::saturatingAdd(balance, -PRICE)}, {PrefKeys::CURR_PEN, m_nID}, {key, 1}});
    if (engine::SceneNode* lock = m_lockedFrame.get()) lock->setActive(false);
    SelectedID(m_nID);
    return true;
}
