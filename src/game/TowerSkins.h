// The tower's skins: four-colour palettes for the tile colours, sold in the shop; skin 1 is the
// game's own and owned from the start.
#pragma once

#include <array>
#include <span>

#include "core/WorldStatic.h"
#include "engine/math/Types.h"

struct TowerSkin {
    using Palette = std::array<engine::Rgba8, 4>;

    int id;           ///< the shop item's id (its ownership key is "Pen" + the id as three digits)
    const char* name; ///< shown in the shop
    Palette palette;  ///< P0..P3: level 0 is P2, the tower climbs through P3 to P0 and back
};

/// The tower is painted in the selected shop item's skin. The selection is kept here, where the
/// shop's items (UIPenItem::m_nSelectdID) and the tower both reach it. Ids run from 1 without
/// gaps, in shop order.
class TowerSkins {
public:
    static constexpr int FIRST = 1;
    // Every palette keeps neighbouring entries apart in hue, so the bands of the climb read on the
    // tower, and none of them is the sky's colour. Skin 1 is the game's own palette.
    static constexpr std::array<TowerSkin, 8> SKINS = {{
        {1,
         "SUNSET",
         {{{244, 112, 128, 255}, {246, 212, 104, 255}, {88, 196, 186, 255}, {132, 150, 236, 255}}}},
        {2, "OCEAN", {{{36, 84, 176, 255}, {64, 190, 214, 255}, {22, 140, 150, 255}, {110, 222, 200, 255}}}},
        {3, "FOREST", {{{56, 128, 70, 255}, {168, 206, 92, 255}, {98, 168, 108, 255}, {214, 176, 78, 255}}}},
        {4,
         "CANDY",
         {{{250, 128, 186, 255}, {255, 206, 226, 255}, {176, 136, 240, 255}, {128, 204, 250, 255}}}},
        {5, "LAVA", {{{196, 38, 30, 255}, {250, 142, 42, 255}, {255, 204, 64, 255}, {146, 28, 60, 255}}}},
        {6, "STONE", {{{70, 72, 84, 255}, {206, 206, 214, 255}, {134, 136, 148, 255}, {238, 236, 228, 255}}}},
        {7, "NEON", {{{255, 60, 160, 255}, {60, 240, 200, 255}, {250, 236, 60, 255}, {124, 84, 255, 255}}}},
        {8, "GOLD", {{{186, 136, 40, 255}, {252, 224, 124, 255}, {232, 180, 60, 255}, {150, 104, 30, 255}}}},
    }};

    static std::span<const TowerSkin> All();
    /// The skin of that id, or nullptr.
    static const TowerSkin* Find(int id);
    /// The selected skin; skin 1 when the selection names no skin.
    static const TowerSkin& Current();
    /// At launch, before the first tower is built (the game scene asks; later calls in the same
    /// world do nothing): skin 1 is owned, and the stored selection ("CurrPen") is selected again
    /// when it names a skin the player owns (otherwise skin 1 stays selected).
    static void RestoreSelection();

    /// The selected skin's id, shared by every shop item: 1 in a new world (a new process in the game).
    static inline WorldStatic<int> s_selectedId{FIRST};

private:
    static inline WorldStatic<bool> s_restored;
};
