// State: loading the command lines, executing commands and the per-frame step.
#include "anim/State.h"

#include "anim/StateCmdAnim.h"
#include "anim/StateCmdEnd.h"
#include "anim/StateCmdNextTo.h"
#include "anim/StateCmdRandom.h"
#include "engine/anim/SkeletalAnimator.h"
#include "engine/runtime/Log.h"
#include "engine/runtime/Time.h"
#include "services/PWHelper.h"
#include "tagfile/TagDir.h"

namespace PW {
namespace {

// Loads a state's commands from tag text and executes them one at a time on a skeleton. StartState
// and OnUpdate both go through ExcuteCmd, which makes a command current and answers whether the
// state is over; a random command passes through ExecuteRandom and back into ExcuteCmd with its
// choice. OnUpdate waits for the timer or the animation before it moves on. HasEndlessRandomChain
// examines the loaded commands without running them, so it can be asked before the first start.
std::unique_ptr<StateCmd> commandFor(const std::string& word) {
    if (word == "ANIM") return std::make_unique<StateCmdAnim>();
    if (word == "ANIM_RANDOM") return std::make_unique<StateCmdRandom>();
    if (word == "ANIM_LAST") return std::make_unique<StateCmdEnd>();
    if (word == "NEXT_STATE") return std::make_unique<StateCmdNextTo>();
    return nullptr;
}

} // namespace

bool State::Load(const TagDir* tagDir) {
    if (!tagDir) return false;
    m_sName = tagDir->m_name;
    for (const auto& line : tagDir->GetLines()) {
        std::unique_ptr<StateCmd> cmd = commandFor(line->m_name);
        // Unknown words and lines that do not load are dropped without using up a number: if the
        // second of three lines fails, the third gets order 1. Order and index therefore agree,
        // and RandomTargets relies on that.
        if (!cmd || !cmd->LoadFromTagLine(line.get())) continue;
        cmd->SetCmdOrder(static_cast<std::int32_t>(m_cmds.size()));
        m_cmds.push_back(std::move(cmd));
    }
    return true;
}

bool State::StartState(engine::SkeletalAnimator* owned) {
    m_currCmd = m_cmds.empty() ? nullptr : m_cmds.front().get();
    // A state without commands passes null, which ExcuteCmd reports as over.
    return ExcuteCmd(m_currCmd, owned);
}

bool State::ExcuteCmd(StateCmd* cmd, engine::SkeletalAnimator* owned) {
    if (!cmd) return true;
    cmd->Reset();
    m_currCmd = cmd;
    switch (cmd->m_nCmdID) {
    case ANIM: {
        auto* anim = static_cast<StateCmdAnim*>(cmd);
        m_fWaitingTimer = anim->GetRandomValue();
        // A positive time loops the animation until the timer runs out; zero plays it once, and
        // OnUpdate then waits for it to stop.
        if (owned) owned->setAnimation(0, anim->GetAnim(), m_fWaitingTimer > 0);
        return false;
    }
    case ANIM_RANDDOM:
        return ExecuteRandom(cmd, owned);
    case ANIM_LAST: {
        auto* last = static_cast<StateCmdEnd*>(cmd);
        if (owned) owned->setAnimation(0, last->GetAnim(), last->IsLoop());
        return true;
    }
    case STATE_NEXTTO:
        return true;
    default:
        return false;
    }
}

bool State::ExecuteRandom(StateCmd* cmd, engine::SkeletalAnimator* owned) {
    StateCmd* found = GetCmd(static_cast<StateCmdRandom*>(cmd)->GetRandom());
    // An order that names no command falls back to the one after this, which wraps to the first.
    // RandomTargets follows the same rule, and the two have to stay in step.
    if (!found) found = GetNextCmd(cmd);
    if (!found) return true;
    if (m_nRandomDepth >= MAX_RANDOM_DRAWS) {
        // A chain that can end has drawn only random commands this long: give the draw up.
        engine::Log::warning("State " + m_sName + ": its random commands chose each other too long");
        // The callers up the chain drop the result of ExcuteCmd, so this flag carries the give-up
        // to the outermost call, which clears it and ends the state.
        m_bRandomChainCut = true;
        return true;
    }
    ++m_nRandomDepth;
    // The result is dropped on purpose of the flow: a chosen final animation or hand-over becomes
    // current while the state goes on, and InitState looks for just that hand-over.
    ExcuteCmd(found, owned);
    --m_nRandomDepth;
    if (m_nRandomDepth == 0 && m_bRandomChainCut) {
        m_bRandomChainCut = false;
        return true;
    }
    return false;
}

bool State::OnUpdate(engine::SkeletalAnimator* owned) {
    const float dt = engine::Time::deltaTime();
    // The value before the step tells the two kinds of wait apart. With 0.05 left and a frame of
    // 0.1 the timer falls to -0.05 and the time is up; a timer that was already at or below zero
    // waits for the animation to stop instead.
    const float old = m_fWaitingTimer;
    m_fWaitingTimer -= dt;
    if (m_currCmd) m_currCmd->OnUpdate(dt, owned);

    const bool timeUp = old > 0 && m_fWaitingTimer <= 0;
    const bool playedOut = old <= 0 && !PWHelper::IsSkelAnimationRunning(owned);
    if (!timeUp && !playedOut) return false;
    // Tested before the next command is looked up, because GetNextCmd would wrap from the last
    // command to the first and the state would never end here.
    if (IsCmdEndOfState(m_currCmd)) return true;

    StateCmd* finished = m_currCmd;
    const int nextId = finished ? finished->GetNextID() : -1;
    StateCmd* next = nextId != -1 ? GetCmd(nextId) : GetNextCmd(finished);
    m_currCmd = next;
    if (!next) return true;
    return ExcuteCmd(next, owned);
}

// `index` must be that of a random command, as the cast is unchecked. With three commands, index 1
// and candidate orders 0 and 9, the result is 0 and 2.
std::vector<int> State::RandomTargets(int index) const {
    const auto* random = static_cast<const StateCmdRandom*>(m_cmds[static_cast<std::size_t>(index)].get());
    const int count = static_cast<int>(m_cmds.size());
    const int after = (index + 1) % count; // the command after it, wrapping to the first
    std::vector<int> out;
    for (int slot = 0; slot < random->CandidateCount(); ++slot) {
        // Orders number the kept commands from 0, so an order is its command's index.
        const int order = random->m_nRandomAnims[static_cast<std::size_t>(slot)];
        out.push_back(order >= 0 && order < count ? order : after);
    }
    if (out.empty()) out.push_back(after);
    return out;
}

bool State::HasEndlessRandomChain() const {
    // Backwards from the commands that are not random: a random command that may choose one of
    // them, or a random command that ends, ends too. Whatever is left chooses forever.
    const int count = static_cast<int>(m_cmds.size());
    // choosers[t] lists the random commands that may choose t, which lets the search walk from a
    // target back to whoever can reach it.
    std::vector<std::vector<int>> choosers(static_cast<std::size_t>(count));
    std::vector<char> ends(static_cast<std::size_t>(count), 0);
    std::vector<int> pending;
    for (int i = 0; i < count; ++i) {
        if (!m_cmds[static_cast<std::size_t>(i)]->IsAnimRandomCmd()) {
            ends[static_cast<std::size_t>(i)] = 1;
            pending.push_back(i);
            continue;
        }
        for (int target : RandomTargets(i))
            choosers[static_cast<std::size_t>(target)].push_back(i);
    }
    // Say command 0 is an animation, and 1 and 2 are random and choose only each other: nothing
    // leads back from 0, both stay unmarked and the answer is true. If 2 may also choose 0, then 2
    // is marked, then 1, and the answer is false.
    while (!pending.empty()) {
        const int reached = pending.back();
        pending.pop_back();
        for (int chooser : choosers[static_cast<std::size_t>(reached)])
            if (!ends[static_cast<std::size_t>(chooser)]) {
                // Marking before queueing lets each command enter the list once, so the loop ends
                // even on rings and repeated candidates.
                ends[static_cast<std::size_t>(chooser)] = 1;
                pending.push_back(chooser);
            }
    }
    for (char e : ends)
        if (!e) return true;
    return false;
}

int State::IndexOf(const StateCmd* cmd) const {
    for (std::size_t i = 0; i < m_cmds.size(); ++i)
        if (m_cmds[i].get() == cmd) return static_cast<int>(i);
    return -1;
}

StateCmd* State::GetCmd(int nOrder) const {
    for (const auto& cmd : m_cmds)
        if (cmd->GetCmdOrder() == nOrder) return cmd.get();
    return nullptr;
}

StateCmd* State::GetNextCmd(const StateCmd* cmd) const {
    if (!cmd || m_cmds.empty()) return nullptr;
    const int i = IndexOf(cmd);
    // A command that is not found shares the wrap of the last one: both give the first.
    if (i < 0 || i + 1 >= static_cast<int>(m_cmds.size())) return m_cmds.front().get();
    return m_cmds[static_cast<std::size_t>(i) + 1].get();
}

StateCmd* State::GetPrevCmd(const StateCmd* cmd) const {
    const int i = IndexOf(cmd);
    return i > 0 ? m_cmds[static_cast<std::size_t>(i - 1)].get() : nullptr;
}

bool State::IsCmdFirstOfState(const StateCmd* cmd) const {
    return cmd && !m_cmds.empty() && m_cmds.front().get() == cmd;
}

// Goes by position, not by kind: whichever command stands last in the script ends the state when
// it finishes.
bool State::IsCmdEndOfState(const StateCmd* cmd) const {
    return cmd && !m_cmds.empty() && m_cmds.back().get() == cmd;
}

bool State::HasCmd(const StateCmd* cmd) const {
    return cmd && IndexOf(cmd) >= 0;
}

} // namespace PW
