// TowerSkins: the palettes, and the selection brought back at launch.
#include "game/TowerSkins.h"

#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"

// Looks palettes up by id in a fixed table and holds one selected id, which starts at the first
// skin and is replaced at launch by a stored, owned one.
std::span<const TowerSkin> TowerSkins::All() {
    return SKINS;
}

const TowerSkin* TowerSkins::Find(int id) {
    for (const TowerSkin& skin : SKINS)
        if (skin.id == id) return &skin;
    return nullptr;
}

const TowerSkin& TowerSkins::Current() {
    const TowerSkin* skin = Find(s_selectedId.get());
    return skin ? *skin : SKINS[0];
}

void TowerSkins::RestoreSelection() {
    if (s_restored.get()) return;
    s_restored = true;
    // Ownership is written before the check below, so an empty store falls back to FIRST and
    // already passes as owned.
    const std::string first = PrefKeys::PenKey(FIRST);
    if (PlayerPrefs::GetInt(first, 0) != 1) PlayerPrefs::SetInt(first, 1);
    const int stored = PlayerPrefs::GetInt(PrefKeys::CURR_PEN, FIRST);
    if (Find(stored) && PlayerPrefs::GetInt(PrefKeys::PenKey(stored), 0) == 1) s_selectedId = stored;
}
