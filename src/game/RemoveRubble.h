// The catcher below the tower: whatever falls onto it is removed.
#pragma once

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class DustPuffPool;

class RemoveRubble : public engine::Behaviour<RemoveRubble> {
public:
    engine::Ref<DustPuffPool> m_dust; ///< puffs where the pieces land, when seen (optional)

    /// Destroys the other object of every collision that begins on this one, with a puff of dust
    /// and chips of its colour where it landed when the camera shows that spot.
    void onCollisionEnter(const engine::Collision& collision) override;
};
