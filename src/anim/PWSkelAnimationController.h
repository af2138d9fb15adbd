// Drives one skeleton-animated object from a script of states in tag text.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anim/State.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"

namespace engine {
class SkeletonAnimation;
}

namespace PW {

/// The script's root directory holds one sub-directory per state. The controller is idle until
/// InitState starts a state (from a scene binding); each frame it advances the current state, and
/// follows "NEXT_STATE" hand-overs.
class PWSkelAnimationController : public engine::Behaviour<PWSkelAnimationController> {
public:
    /// Hand-overs that start states within one call before the controller gives up (a ring of
    /// states whose random first commands always hand over would never settle).
    static constexpr int MAX_HANDOVERS = 64;

    PWSkelAnimationController() = default;
    /// A clone reads its script again when it wakes.
    PWSkelAnimationController(const PWSkelAnimationController& other)
        : engine::Behaviour<PWSkelAnimationController>(other), m_controllerText(other.m_controllerText) {}

    /// The script (a text resource the scene assigns; none: no states).
    const std::string* m_controllerText = nullptr;
    std::vector<std::unique_ptr<State>> m_states;
    State* m_currState = nullptr;
    engine::Ref<engine::SkeletonAnimation> m_skel;
    std::string m_sLastState;

    void awake() override;
    void update() override;

    void LoadController();
    State* GetState(const std::string& sState) const;
    void InitState(const std::string& sState);

    bool IsIdle() const { return m_currState == nullptr; }

private:
    void InitState(const std::string& sState, int depth);
    engine::SkeletalAnimator* Skeleton() const;
};

} // namespace PW
