// A shop item the player owns or not and may select: its lock overlay, its selection mark, and a
// Buy() that selects an owned item or buys it for coins.
#pragma once

#include <string>

#include "core/WorldStatic.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "game/TowerSkins.h"

namespace engine {
class SceneNode;
class UiImage;
} // namespace engine

/// Ownership is the int "Pen" + the id as at least three digits (id 7: "Pen007") holding 1; the
/// selected id is shared by every item and written to "CurrPen" on each selection. An item's button
/// in the template calls Buy().
class UIPenItem : public engine::Behaviour<UIPenItem> {
public:
    static constexpr int PRICE = 200;
    static constexpr const char* NOT_ENOUGH_COINS = "Not enough coins!!!";

    std::int32_t m_nID = 0;
    engine::Ref<engine::SceneNode> m_lockedFrame; ///< active while the item is not owned
    engine::Ref<engine::UiImage> m_penImage;      ///< the item's picture, as authored
    engine::Ref<engine::UiImage> m_selected;      ///< its node is active exactly while this item is selected

    /// The selected item's id, shared by all items: 1 in a new world (a new process in the game).
    /// (The tower's skins keep it, so the tower is painted in it without naming this page.)
    static inline WorldStatic<int>& m_nSelectdID = TowerSkins::s_selectedId;
    static int SelectedID() { return m_nSelectdID.get(); }
    static void SelectedID(int id) { m_nSelectdID = id; }

    static std::string Key(int id);
    bool IsOwned() const;

    void start() override;
    void update() override;
    /// True only when a purchase was made; selects an owned item without spending.
    bool Buy();
    /// The lock overlay from the store.
    void UpdateStatus();
};
