// A state command that hands over to another state.
#pragma once

#include <string>

#include "anim/StateCmd.h"

namespace PW {

class StateCmdNextTo : public StateCmd {
public:
    StateCmdNextTo() { m_nCmdID = STATE_NEXTTO; }

    std::string m_sNextState;

    const std::string& NextState() const { return m_sNextState; }
    void NextState(const std::string& name) { m_sNextState = name; }

    /// Argument 1 the next state's name (required); argument 0 is not read.
    bool LoadFromTagLine(const TagLine* line) override;
};

} // namespace PW
