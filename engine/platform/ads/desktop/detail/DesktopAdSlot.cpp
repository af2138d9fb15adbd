// State of one ad at a local network.
#include "engine/platform/ads/desktop/detail/DesktopAdSlot.h"

namespace engine {

// Moves one ad through its states under a mutex. Apart from destroy(), each step checks the state
// it starts from, so a late or repeated call changes nothing and no step leads out of Destroyed.
std::uint64_t DesktopAdSlot::beginLoad() {
    std::lock_guard lock(m_mutex);
    if (m_state != State::Empty) return 0;
    m_state = State::Loading;
    // Raised before it is returned, so the first ticket is 1 and 0 stays free to mean refused.
    return ++m_ticket;
}

bool DesktopAdSlot::finishLoad(std::uint64_t ticket, bool filled) {
    std::lock_guard lock(m_mutex);
    // If load 1 came back unfilled and load 2 is running, a repeated completion with ticket 1 is
    // refused here.
    if (m_state != State::Loading || ticket != m_ticket) return false;
    m_state = filled ? State::Ready : State::Empty;
    return true;
}

bool DesktopAdSlot::beginShow() {
    std::lock_guard lock(m_mutex);
    if (m_state != State::Ready) return false;
    m_state = State::Showing;
    return true;
}

void DesktopAdSlot::cancelShow() {
    std::lock_guard lock(m_mutex);
    if (m_state == State::Showing) m_state = State::Ready;
}

void DesktopAdSlot::finishShow() {
    std::lock_guard lock(m_mutex);
    if (m_state == State::Showing) m_state = State::Empty;
}

void DesktopAdSlot::destroy() {
    std::lock_guard lock(m_mutex);
    m_state = State::Destroyed;
}

DesktopAdSlot::State DesktopAdSlot::state() const {
    std::lock_guard lock(m_mutex);
    return m_state;
}

} // namespace engine
