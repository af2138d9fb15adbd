// StateCmdAnim: loading and the play-time draw.
#include "anim/StateCmdAnim.h"

#include "engine/runtime/Random.h"
#include "tagfile/TagDir.h"

namespace PW {

// Reads an animation's name, play-time range and continuation order from either script form, and
// draws a play time from the range each time it is asked.
void StateCmdAnim::OnUpdate(float dt, engine::SkeletalAnimator* skel) {
    if (skel) m_fTime += dt;
}

void StateCmdAnim::Reset() {
    m_nIndex = 0;
    m_fTime = 0;
}

float StateCmdAnim::GetRandomValue() const {
    return engine::Random::range(m_vRandomValue.x, m_vRandomValue.y);
}

bool StateCmdAnim::LoadFromTagLine(const TagLine* line) {
    if (!line || !line->GetArgString(0, m_sAnim)) return false;
    // A missing pair resets both ends, so the draw is -1 and State plays the animation once
    // instead of looping it.
    if (!line->GetArgVector2(1, m_vRandomValue)) m_vRandomValue = {-1, -1};
    if (!line->GetArgInt(2, m_nNextID)) m_nNextID = -1;
    return true;
}

bool StateCmdAnim::LoadFromTagDir(const TagDir* dir) {
    if (!StateCmd::LoadFromTagDir(dir)) return false;
    const TagLine* time = dir->GetTag("TIME");
    const TagLine* anim = dir->GetTag("ANIM");
    // The checks run left to right, so a failure can leave the sound and the range already
    // overwritten.
    if (!time || !anim || !time->GetArgVector2(0, m_vRandomValue) || !anim->GetArgString(0, m_sAnim))
        return false;
    const TagLine* next = dir->GetTag("NEXT_ID");
    if (!next || !next->GetArgInt(0, m_nNextID)) m_nNextID = -1;
    return true;
}

} // namespace PW
