// Shows one of the background variants below it, chosen at random for each load of the scene.
#pragma once

#include <vector>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

class Background;

class BackgroundHandler : public engine::Behaviour<BackgroundHandler> {
public:
    std::vector<engine::Ref<Background>> m_backgrounds; ///< the variants below, gathered when created
    int m_nTestBackground = -1;                         ///< a forced variant; out of range: random

    void awake() override;
    /// Every variant off, then one on: the forced one, else trunc(r × 1000) mod the count.
    void start() override;

    /// The variant shown, -1 before the first frame or without variants.
    int ShownIndex() const { return m_shown; }

private:
    int m_shown = -1;
};
