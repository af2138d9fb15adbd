// One state of a skeleton-animation controller: its commands in script order and the one running.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "anim/StateCmd.h"

namespace engine {
class SkeletalAnimator;
}

namespace PW {

class TagDir;

/// `owned` is the skeleton the state plays on (none: nothing is played, and nothing counts as
/// running). Frame time comes from engine::Time.
class State {
public:
    /// Random commands that may choose random commands again within one execution before the state
    /// gives up: a chain that can reach another command does so long before this, except by a
    /// vanishing chance.
    static constexpr int MAX_RANDOM_DRAWS = 64;

    std::vector<std::unique_ptr<StateCmd>> m_cmds;
    std::string m_sName;
    float m_fWaitingTimer = 0; ///< remaining wait of the current command; kept between runs
    StateCmd* m_currCmd = nullptr;

    StateCmd* CurrCmd() const { return m_currCmd; }

    /// False for no directory; else the name and every command line that loads, numbered from 0.
    bool Load(const TagDir* tagDir);
    /// Executes the first command; true when that ends the state.
    bool StartState(engine::SkeletalAnimator* owned);
    /// One frame; true when the state is over.
    bool OnUpdate(engine::SkeletalAnimator* owned);
    /// Executes one command (it becomes current); true when the state is over.
    bool ExcuteCmd(StateCmd* cmd, engine::SkeletalAnimator* owned);

    StateCmd* GetCmd(int nOrder) const;
    /// After the last comes the first; a command not in the state gives the first; none gives none.
    StateCmd* GetNextCmd(const StateCmd* cmd) const;
    /// None for the first command or one not in the state.
    StateCmd* GetPrevCmd(const StateCmd* cmd) const;
    bool IsCmdFirstOfState(const StateCmd* cmd) const;
    bool IsCmdEndOfState(const StateCmd* cmd) const;
    bool HasCmd(const StateCmd* cmd) const;
    /// Whether some random command can only ever choose random commands, so that executing it
    /// would choose forever.
    bool HasEndlessRandomChain() const;

private:
    int IndexOf(const StateCmd* cmd) const;
    bool ExecuteRandom(StateCmd* cmd, engine::SkeletalAnimator* owned);

    /// The commands a random command may continue with (its candidates, each falling back to the
    /// command after it when its order names none), as indices.
    std::vector<int> RandomTargets(int index) const;

    /// Random commands executed within one execution (bounded by MAX_RANDOM_DRAWS).
    int m_nRandomDepth = 0;
    bool m_bRandomChainCut = false;
};

} // namespace PW
