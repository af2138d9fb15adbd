// The catcher below the tower: whatever falls onto it is removed.
#pragma once

#include "engine/scene/Component.h"

class RemoveRubble : public engine::Behaviour<RemoveRubble> {
public:
    /// Destroys the other object of every collision that begins on this one.
    void onCollisionEnter(const engine::Collision& collision) override;
};
