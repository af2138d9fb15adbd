// Puts the swinging tile where a test wants it before the tap that drops it.
#pragma once

#include "engine/scene/SceneNode.h"
#include "game/TheStack.h"

namespace game_test {

/// Moves the moving tile `offset` away from the tile below along its swing axis.
inline void offsetMovingTile(TheStack& stack, float offset) {
    engine::SceneNode* tile = stack.MovingTile();
    const int axis = stack.m_bIsMovingOnX ? 0 : 2;
    engine::Vec3 p = tile->localPosition();
    p[axis] = stack.m_vLastTilePosition[axis] + offset;
    tile->setLocalPosition(p);
}

} // namespace game_test
