// Advances and poses every enabled skeleton of a world once per frame.
#pragma once

#include "engine/runtime/FrameSystem.h"

namespace engine {

class World;

/// Runs at the animate stage, after lateUpdate: what the game's code set on a track this frame
/// shows in this frame's picture, and completion read in the next update counts this frame's time.
class SkeletonSystem : public FrameSystem {
public:
    explicit SkeletonSystem(World& world) : m_world(world) {}
    void animate(float dt) override;

private:
    World& m_world;
};

} // namespace engine
