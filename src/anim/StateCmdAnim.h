// A state command that plays an animation: looping for a random time, or once to its end.
#pragma once

#include <string>

#include "anim/StateCmd.h"
#include "engine/math/Types.h"

namespace PW {

class StateCmdAnim : public StateCmd {
public:
    StateCmdAnim() { m_nCmdID = ANIM; }

    engine::Vec2 m_vRandomValue{-1, -1}; ///< play time range in seconds (min, max)
    std::string m_sAnim;                 ///< the animation's name
    int m_nNextID = -1;                  ///< order of the command to continue with
    int m_nIndex = 0;                    ///< bookkeeping only
    float m_fTime = 0;                   ///< seconds while current (bookkeeping only)

    int GetNextID() const override { return m_nNextID; }
    void OnUpdate(float dt, engine::SkeletalAnimator* skel) override;
    void Reset() override;
    /// Needs a "TIME" line (a pair) and an "ANIM" line (the name); "NEXT_ID" is optional.
    bool LoadFromTagDir(const TagDir* dir) override;
    /// Argument 0 the name (required), 1 the optional pair, 2 the optional continuation order.
    bool LoadFromTagLine(const TagLine* line) override;

    void SetAnim(const std::string& anim) { m_sAnim = anim; }
    const std::string& GetAnim() const { return m_sAnim; }
    void SetNextID(int id) { m_nNextID = id; }
    void SetRandomRangeValue(const engine::Vec2& range) { m_vRandomValue = range; }
    const engine::Vec2& GetRandomRangeValue() const { return m_vRandomValue; }
    /// Uniform between the two ends, both included.
    float GetRandomValue() const;
};

} // namespace PW
