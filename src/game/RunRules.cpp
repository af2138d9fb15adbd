// RunRules: the cut, the snap, the miss and the size gain, as numbers.
#include "game/RunRules.h"

#include <algorithm>
#include <cmath>

#include "engine/math/Saturating.h"

using engine::Vec3;

// Works out where a dropped tile ends up and keeps the stack widths, combo and swing axis in step
// with it. FitTileWidth derives the tolerances from the full width (for 2: margin 0.03, gain 0.15)
// and sets both stack widths to it. Place compares the tile with the last one and hands over to
// Cut or Snap, which shrink or regrow the width; a miss leaves the axis unturned. Place does not
// write m_vLastTilePosition, while BuyRecuse does.
void RunRules::FitTileWidth(float width) {
    BOUNDS_SIZE = width;
    ERROR_MARGIN = width * 0.015f;
    STACK_BOUNDS_GAIN = width * 0.075f;
    COMBO_START_GAIN = 3;
    m_vStackBounds = engine::Vec2(width, width);
}

Placement RunRules::Place(const Vec3& tile) {
    // The placing axis is the one the tile swung along; the cross axis is the other one.
    const int axis = m_bIsMovingOnX ? 0 : 2;
    const float offset = m_vLastTilePosition[axis] - tile[axis];
    Placement drop = std::abs(offset) > ERROR_MARGIN ? Cut(tile, axis) : Snap(axis);
    if (!drop.placed()) return drop;
    // Read after Cut or Snap has updated the combo: 1 after a cut, 4 for the third snap in a row.
    drop.coins = m_nCombo + 1;
    m_fSecondaryPosition = m_bIsMovingOnX ? drop.tilePosition.x : drop.tilePosition.z;
    m_bIsMovingOnX = !m_bIsMovingOnX;
    return drop;
}

Placement RunRules::Cut(const Vec3& tile, int axis) {
    const int cross = axis == 0 ? 2 : 0;
    float& bounds = axis == 0 ? m_vStackBounds.x : m_vStackBounds.y;
    const float c = tile[axis];
    const float last = m_vLastTilePosition[axis];
    const float d = last - c;
    const float a = std::abs(d);

    Placement drop;
    drop.chime = Placement::Chime::Cut;
    m_nCombo = 0;
    bounds -= a;
    // An overlap of exactly zero is a miss too.
    if (bounds <= 0) {
        drop.kind = Placement::Kind::Miss;
        drop.tilePosition = tile;
        return drop;
    }
    drop.kind = Placement::Kind::Cut;
    drop.resized = true;

    // The overhang, at the tile's current height and cross coordinate.
    drop.rubblePosition = tile;
    // With width 1, last 0 and c 0.3, the rubble spans 0.5 to 0.8 around 0.65, and the kept tile
    // spans -0.2 to 0.5 around 0.15.
    drop.rubblePosition[axis] = d > 0 ? c - bounds * 0.5f : c + bounds * 0.5f;
    drop.rubbleSize = Vec3(0, m_fStackHeigh, 0);
    drop.rubbleSize[axis] = a;
    drop.rubbleSize[cross] = StackScale()[cross];

    // What stays is the overlap with the tile below.
    drop.tilePosition = Vec3(0, LevelY(), 0);
    drop.tilePosition[axis] = (last + c) * 0.5f;
    drop.tilePosition[cross] = m_vLastTilePosition[cross];
    return drop;
}

Placement RunRules::Snap(int axis) {
    float& bounds = axis == 0 ? m_vStackBounds.x : m_vStackBounds.y;
    const float last = m_vLastTilePosition[axis];
    const int old = m_nCombo;

    Placement drop;
    drop.kind = Placement::Kind::Snapped;
    // old counts the snaps before this one, so with a start of 3 the fourth in a row is the first
    // to gain.
    if (old >= COMBO_START_GAIN) {
        const float grown = std::min(bounds + STACK_BOUNDS_GAIN, BOUNDS_SIZE);
        drop.gain = grown - bounds;
        bounds = grown;
        drop.resized = true;
    }
    // Onto the tile below; regained width grows towards the tower axis so the outer edge stays
    // flush with the tile below.
    const float g = last > 0 ? -drop.gain : drop.gain;
    drop.tilePosition = m_vLastTilePosition;
    drop.tilePosition[axis] = last + g * 0.5f;
    drop.tilePosition.y = LevelY();
    m_nCombo = old + 1;
    drop.rings = old + 1;
    if (drop.gain != 0)
        drop.chime = Placement::Chime::Gain;
    else
        drop.chime =
            static_cast<Placement::Chime>(static_cast<int>(Placement::Chime::Step1) + std::min(old, 2));
    return drop;
}

std::optional<Recuse> RunRules::BuyRecuse(int coins, const Vec3& p, const Vec3& s) {
    if (!CanPayRecuse(coins)) return std::nullopt;
    m_vStackBounds = {std::min(2.0f * s.x, BOUNDS_SIZE), std::min(2.0f * s.z, BOUNDS_SIZE)};
    const float gx = m_vStackBounds.x - s.x;
    const float gz = m_vStackBounds.y - s.z;
    const float sx = p.x > 0 ? 1.0f : -1.0f;
    const float sz = p.z > 0 ? 1.0f : -1.0f;
    Recuse bought;
    bought.topPosition = p - Vec3(gx * sx / 2.0f, 0, gz * sz / 2.0f);
    bought.price = m_recusePrice;
    // The axis does not turn here, so this takes the cross coordinate, the opposite choice to
    // Place.
    m_fSecondaryPosition = m_bIsMovingOnX ? bought.topPosition.z : bought.topPosition.x;
    m_vLastTilePosition = bought.topPosition;
    m_recusePrice = engine::saturatingAdd(m_recusePrice, RECUSE_PRICE_STEP);
    return bought;
}

float RunRules::GameSpeedAt(int score) {
    // Rises evenly from 0 to 0.5 at score 25 and stays there; 10 gives 0.2.
    return std::clamp(static_cast<float>(score) / 25.0f, 0.0f, 1.0f) * 0.5f;
}
