// StateCmdEnd: loading.
#include "anim/StateCmdEnd.h"

#include "tagfile/TagLine.h"

namespace PW {

// Reads the required name of the final animation and a loop flag that falls back to false.
bool StateCmdEnd::LoadFromTagLine(const TagLine* line) {
    if (!line || !line->GetArgString(0, m_sAnim)) return false;
    if (!line->GetArgBool(1, m_bLoop)) m_bLoop = false;
    return true;
}

} // namespace PW
