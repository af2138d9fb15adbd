// The scene's binding of the mascot's animation states: idle riding the waiting tile on the home
// screen, leave when the run starts, then switch off once gone.
#pragma once

#include <string>

#include "engine/math/Types.h"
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
    /// Where it stands on the waiting tile, in the tile's frame: on the top face, towards the back
    /// corner, so most of the tile stays in view.
    static constexpr engine::Vec3 SPOT{0.28f, 0.5f, 0.28f};

    engine::Ref<PW::PWSkelAnimationController> m_controller;
    bool m_bLeft = false;

    void awake() override;
    void start() override;
    void update() override;
    /// After the tile has moved this frame: the anchor stands on its top.
    void lateUpdate() override;
};
