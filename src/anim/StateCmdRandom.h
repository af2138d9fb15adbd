// A state command that continues with one of up to five commands of its state, chosen at random.
#pragma once

#include <array>

#include "anim/StateCmdAnim.h"

namespace PW {

class StateCmdRandom : public StateCmdAnim {
public:
    static constexpr int MAX_ANIM_USE_FOR_RANDOM = 5;

    StateCmdRandom() { m_nCmdID = ANIM_RANDDOM; }

    /// Orders of the candidates; the list ends at the first -1.
    std::array<int, MAX_ANIM_USE_FOR_RANDOM> m_nRandomAnims{-1, -1, -1, -1, -1};

    void Reset() override {}
    /// Reads the directory form like an animation command, then reports failure.
    bool LoadFromTagDir(const TagDir* dir) override;
    /// Argument 0 required; the orders run from argument 0 to the first one that is missing or not
    /// an integer.
    bool LoadFromTagLine(const TagLine* line) override;

    /// The candidates before the first -1.
    int CandidateCount() const;
    /// A candidate's order (slot trunc(u × 1000) mod the count, u uniform in 0..1), or -1 with none.
    int GetRandom() const;
};

} // namespace PW
