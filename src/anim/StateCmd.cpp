// StateCmd: the directory form's sound line.
#include "anim/StateCmd.h"

#include "tagfile/TagDir.h"

namespace PW {

bool StateCmd::LoadFromTagDir(const TagDir* dir) {
    if (!dir) return false;
    if (const TagLine* sound = dir->GetTag("SOUND")) sound->GetArgString(0, m_sSoundID);
    return true;
}

} // namespace PW
