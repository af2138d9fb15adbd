// The scene's binding of the mascot's animation states: idle riding the waiting tile on the home
// screen, leave when the run starts, then switch off once gone.
#pragma once

#include <string>

#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace PW {
class PWSkelAnimationController;
}

/// On the mascot's root, after its controller. The root's parent is the anchor it carries along.
class MascotBinding : public engine::Behaviour<MascotBinding> {
public:
    static constexpr const char* IDLE = "IDLE";
    static constexpr const char* LEAVE = "LEAVE";
    static constexpr const char* GONE = "GONE";

    engine::Ref<PW::PWSkelAnimationController> m_controller;
    bool m_bLeft = false;

    void awake() override;
    void start() override;
    void update() override;
    /// After the tile has moved this frame: the anchor stands on its top.
    void lateUpdate() override;
};
