// A state command that plays a final animation and ends its state.
#pragma once

#include <string>

#include "anim/StateCmd.h"

namespace PW {

class StateCmdEnd : public StateCmd {
public:
    StateCmdEnd() { m_nCmdID = ANIM_LAST; }

    std::string m_sAnim;
    bool m_bLoop = false;

    /// Argument 0 the name (required), 1 the optional loop flag.
    bool LoadFromTagLine(const TagLine* line) override;

    void SetAnim(const std::string& anim) { m_sAnim = anim; }
    const std::string& GetAnim() const { return m_sAnim; }
    void SetLoop(bool loop) { m_bLoop = loop; }
    bool IsLoop() const { return m_bLoop; }
};

} // namespace PW
