// StateCmdRandom: the candidate list and the draw.
#include "anim/StateCmdRandom.h"

#include "engine/runtime/Random.h"
#include "tagfile/TagLine.h"

namespace PW {

bool StateCmdRandom::LoadFromTagDir(const TagDir* dir) {
    StateCmdAnim::LoadFromTagDir(dir);
    return false;
}

bool StateCmdRandom::LoadFromTagLine(const TagLine* line) {
    // The same line read by the animation command's rules fills fields that are never used.
    if (!StateCmdAnim::LoadFromTagLine(line)) return false;
    m_nRandomAnims.fill(-1);
    for (int i = 0; i < MAX_ANIM_USE_FOR_RANDOM; ++i) {
        std::int32_t order = -1;
        if (!line->GetArgInt(i, order)) break;
        m_nRandomAnims[static_cast<std::size_t>(i)] = order;
    }
    return true;
}

int StateCmdRandom::CandidateCount() const {
    int n = 0;
    while (n < MAX_ANIM_USE_FOR_RANDOM && m_nRandomAnims[static_cast<std::size_t>(n)] != -1)
        ++n;
    return n;
}

int StateCmdRandom::GetRandom() const {
    const int count = CandidateCount();
    if (count == 0) return -1;
    const float u = engine::Random::value();
    const int slot = static_cast<int>(u * 1000.0f) % count;
    return m_nRandomAnims[static_cast<std::size_t>(slot)];
}

} // namespace PW
