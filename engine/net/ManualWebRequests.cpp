// ManualWebRequests: answers delivered from poll(), like the real service's.
#include "engine/net/ManualWebRequests.h"

#include <algorithm>

namespace engine {

// Stands in for a network service by queueing each request and completing it from a stored or
// hand-given answer. get() copies a served answer into the queue entry when there is one;
// otherwise respond() fills it in later. Either way the caller's state stays pending until poll()
// moves the answer across and runs the callback.
WebRequest ManualWebRequests::get(const WebRequestOptions& options, Done onDone) {
    auto state = std::make_shared<WebRequestState>();
    state->options = options;
    state->onDone = std::move(onDone);
    m_requested.push_back(options.url);
    m_lastOptions = options;
    Open open{state, std::nullopt};
    if (const auto it = m_served.find(options.url); it != m_served.end()) open.answer = it->second;
    m_open.push_back(std::move(open));
    return WebRequest(state);
}

void ManualWebRequests::poll() {
    std::vector<std::shared_ptr<WebRequestState>> due;
    // Cancellation is tested first, so a dropped request leaves the queue unanswered even if an
    // answer was ready.
    std::erase_if(m_open, [&due](Open& o) {
        if (o.state->cancelled) return true;
        if (!o.answer) return false;
        o.state->response = std::move(*o.answer);
        due.push_back(std::move(o.state));
        return true;
    });
    // Callbacks run only after the queue walk, because one may call get() and grow m_open. Such a
    // request waits for the next poll.
    for (auto& s : due)
        s->deliver();
}

std::size_t ManualWebRequests::active() const {
    return static_cast<std::size_t>(
        std::count_if(m_open.begin(), m_open.end(), [](const Open& o) { return !o.state->cancelled; }));
}

void ManualWebRequests::serve(const std::string& url, WebResponse response) {
    // A response left Pending would be delivered yet never count as done.
    if (response.result == WebResult::Pending) response.result = WebResult::Success;
    m_served[url] = std::move(response);
}

void ManualWebRequests::serveText(const std::string& url, std::string_view body) {
    WebResponse r;
    r.result = WebResult::Success;
    r.status = 200;
    r.bytes.assign(body.begin(), body.end());
    serve(url, std::move(r));
}

bool ManualWebRequests::respond(std::string_view url, WebResponse response) {
    for (Open& o : m_open) {
        // Skipping answered entries lets two calls for one address answer two requests in turn.
        if (o.answer || o.state->cancelled || o.state->options.url != url) continue;
        if (response.result == WebResult::Pending) response.result = WebResult::Success;
        o.answer = std::move(response);
        return true;
    }
    return false;
}

} // namespace engine
