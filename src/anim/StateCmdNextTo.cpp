// StateCmdNextTo: loading.
#include "anim/StateCmdNextTo.h"

#include "tagfile/TagLine.h"

namespace PW {

// Takes the next state's name from argument 1 and fails without it.
bool StateCmdNextTo::LoadFromTagLine(const TagLine* line) {
    return line && line->GetArgString(1, m_sNextState);
}

} // namespace PW
