// PWSkelAnimationController: loading the script, starting states and the per-frame step.
#include "anim/PWSkelAnimationController.h"

#include "anim/StateCmdNextTo.h"
#include "engine/anim/SkeletonAnimation.h"
#include "engine/runtime/Log.h"
#include "tagfile/TagFile.h"

namespace PW {

// Runs an animated object through the states of its script. awake fetches the skeleton and loads
// the states, InitState starts one by name, and update steps the current state each frame and
// moves on when it ends in a hand-over. m_currState points into m_states and is null while the
// controller is idle.
void PWSkelAnimationController::awake() {
    m_skel = getComponent<engine::SkeletonAnimation>();
    LoadController();
}

engine::SkeletalAnimator* PWSkelAnimationController::Skeleton() const {
    return m_skel.get();
}

void PWSkelAnimationController::LoadController() {
    m_states.clear();
    // Clearing the states has just destroyed what this pointed at.
    m_currState = nullptr;
    TagFile file;
    if (file.ResourceLoad(m_controllerText) != 0) return;
    for (const auto& dir : file.GetRoot().GetDirs()) {
        auto state = std::make_unique<State>();
        if (!state->Load(dir.get())) continue;
        if (state->HasEndlessRandomChain()) {
            // Starting it could choose forever; a chain that merely may repeat is kept.
            engine::Log::warning("PWSkelAnimationController: state " + state->m_sName +
                                 " refused: its random commands can only choose each other");
            continue;
        }
        m_states.push_back(std::move(state));
    }
}

State* PWSkelAnimationController::GetState(const std::string& sState) const {
    // If two states share a name, the one loaded first is found.
    for (const auto& state : m_states)
        if (state->m_sName == sState) return state.get();
    return nullptr;
}

void PWSkelAnimationController::InitState(const std::string& sState) {
    InitState(sState, 0);
}

void PWSkelAnimationController::InitState(const std::string& sState, int depth) {
    State* state = GetState(sState);
    if (!state) {
        m_currState = nullptr;
        return;
    }
    // Depth counts hand-overs within one outer call: depths 0 to 63 start a state, and 64 gives up
    // and leaves the controller idle.
    if (depth >= MAX_HANDOVERS) {
        engine::Log::warning("PWSkelAnimationController: states hand over to each other without end at " +
                             sState);
        m_currState = nullptr;
        return;
    }
    m_currState = state;
    m_sLastState = state->m_sName;
    if (state->StartState(Skeleton())) {
        m_currState = nullptr;
        return;
    }
    // Reached when a random first command chose the hand-over, since ExecuteRandom reports false
    // for its choice. A hand-over that is itself the first command ends the state in the test
    // above.
    if (StateCmd* cmd = state->CurrCmd(); cmd && cmd->IsStateNextToCmd())
        InitState(static_cast<StateCmdNextTo*>(cmd)->NextState(), depth + 1);
}

void PWSkelAnimationController::update() {
    if (!m_currState) return;
    if (!m_currState->OnUpdate(Skeleton())) return;
    StateCmd* cmd = m_currState->CurrCmd();
    // A state that ended without a hand-over, or that names an unknown state, gives null here and
    // leaves the controller idle. One update follows at most one hand-over, so no depth is
    // counted.
    State* next =
        cmd && cmd->IsStateNextToCmd() ? GetState(static_cast<StateCmdNextTo*>(cmd)->NextState()) : nullptr;
    m_currState = next;
    if (!next) return;
    next->StartState(Skeleton());
    m_sLastState = next->m_sName;
}

} // namespace PW
