// Base of the commands of a skeleton-animation state: kind, order in the state, loading from tag text.
#pragma once

#include <cstdint>
#include <string>

#include "anim/CMD.h"

namespace engine {
class SkeletalAnimator;
}

namespace PW {

class TagDir;
class TagLine;

class StateCmd {
public:
    StateCmd() = default;
    virtual ~StateCmd() = default;
    StateCmd(const StateCmd&) = delete;
    StateCmd& operator=(const StateCmd&) = delete;

    CMD m_nCmdID = INVALID;
    std::int32_t m_nCmdOrder = -1; ///< position in its state, from 0; -1 until loaded
    std::string m_sSoundID;        ///< read by the directory form only
    std::int32_t m_nID = -1;

    /// Order of the command to continue with, -1 for the next one.
    virtual int GetNextID() const { return -1; }
    /// One frame while current.
    virtual void OnUpdate(float /*dt*/, engine::SkeletalAnimator* /*skel*/) {}
    /// When the command is executed.
    virtual void Reset() {}
    /// The directory form: an optional "SOUND" line (argument 0, the sound's name).
    virtual bool LoadFromTagDir(const TagDir* dir);
    /// The line form; the base takes any line.
    virtual bool LoadFromTagLine(const TagLine* /*line*/) { return true; }
    /// Sound cues are not played.
    void PlaySound() {}

    void SetID(std::int32_t id) { m_nID = id; }
    std::int32_t GetID() const { return m_nID; }
    void SetCmdOrder(std::int32_t order) { m_nCmdOrder = order; }
    std::int32_t GetCmdOrder() const { return m_nCmdOrder; }
    void AssginCmd(CMD cmd) { m_nCmdID = cmd; }
    void ResetCmd() {
        m_nCmdID = INVALID;
        m_nCmdOrder = -1;
    }
    bool IsAnimCmd() const { return m_nCmdID == ANIM; }
    bool IsAnimRandomCmd() const { return m_nCmdID == ANIM_RANDDOM; }
    bool IsAnimLastCmd() const { return m_nCmdID == ANIM_LAST; }
    bool IsStateNextToCmd() const { return m_nCmdID == STATE_NEXTTO; }
};

} // namespace PW
