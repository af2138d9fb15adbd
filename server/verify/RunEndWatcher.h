// Notes the score of every run that ends while a session plays, as the game itself ends it.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/runtime/FrameSystem.h"

namespace server {

/// Added to the game host's loop; reads the run's controller at the end of each frame and never
/// writes to the game, so the session plays exactly as without it. A run counts once it is over
/// (lost or ended); the one still going when the session stops does not.
class RunEndWatcher final : public engine::FrameSystem {
public:
    void endFrame() override;
    const std::vector<std::int64_t>& endedRuns() const { return m_ended; }

private:
    int m_runsSeen = 0;
    std::vector<std::int64_t> m_ended;
};

} // namespace server
