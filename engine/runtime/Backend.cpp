// HeadlessBackend's optional pacing to wall-clock time.
#include "engine/runtime/Backend.h"

#include <thread>

namespace engine {

void HeadlessBackend::waitForNextFrame() {
    if (!m_paced) return;
    using Clock = std::chrono::steady_clock;
    const auto step = std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(m_delta));
    const auto now = Clock::now();
    // After a stall (a debugger, a slow frame) pace from now instead of rushing to catch up.
    if (m_nextFrame == Clock::time_point{} || now - m_nextFrame > 4 * step) m_nextFrame = now;
    m_nextFrame += step;
    std::this_thread::sleep_until(m_nextFrame);
}

} // namespace engine
