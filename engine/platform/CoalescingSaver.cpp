// CoalescingSaver: a running flag and one remembered request.
#include "engine/platform/CoalescingSaver.h"

#include <utility>

namespace engine {

CoalescingSaver::CoalescingSaver(std::function<void()> start) : m_start(std::move(start)) {}

void CoalescingSaver::request() {
    if (m_running) {
        m_pending = true;
        return;
    }
    begin();
}

void CoalescingSaver::finished(bool ok) {
    if (!m_running) return;
    if (!ok) ++m_failures;
    m_running = false;
    // A save that finishes inside its own start (a synchronous store) must not recurse: the loop
    // in begin() picks up what is pending.
    if (m_pending && !m_inStart) {
        m_pending = false;
        begin();
    }
}

void CoalescingSaver::begin() {
    do {
        m_pending = false;
        m_running = true;
        ++m_started;
        m_inStart = true;
        if (m_start) m_start();
        m_inStart = false;
    } while (!m_running && m_pending);
}

} // namespace engine
