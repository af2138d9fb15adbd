// WebRequest: cancellation by the owner and waiting from a routine.
#include "engine/net/WebRequest.h"

namespace engine {

WebRequest& WebRequest::operator=(WebRequest&& other) noexcept {
    if (this != &other) {
        cancel();
        m_state = std::move(other.m_state);
    }
    return *this;
}

const WebResponse& WebRequest::response() const {
    static const WebResponse none{WebResult::Cancelled, 0, "no request", {}};
    return m_state ? m_state->response : none;
}

void WebRequest::cancel() {
    if (!m_state) return;
    // Even a finished request may still be waiting for delivery in this very poll. A running one
    // is dropped by the service at its next poll.
    m_state->cancelled = true;
    m_state->onDone = nullptr;
    m_state.reset();
}

WaitUntil WebRequest::operator co_await() const {
    std::shared_ptr<WebRequestState> state = m_state;
    return until([state] { return !state || state->done(); });
}

} // namespace engine
