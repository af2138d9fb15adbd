// The caller's handle on one web request: letting it go cancels the request.
#pragma once

#include <functional>
#include <memory>

#include "engine/net/WebRequestOptions.h"
#include "engine/net/WebResponse.h"
#include "engine/scene/Routine.h"

namespace engine {

/// Shared by a handle and the service running the request. Main thread only.
struct WebRequestState {
    WebRequestOptions options;
    WebResponse response;
    std::function<void(const WebResponse&)> onDone;
    bool cancelled = false;

    bool done() const { return response.result != WebResult::Pending; }

    /// Hands the response to the callback, once, unless the request was cancelled. The callback is
    /// let go of first: it may start requests or drop the handle that owns this state.
    void deliver() {
        if (cancelled) return;
        auto callback = std::move(onDone);
        onDone = nullptr;
        if (callback) callback(response);
    }
};

/// Keep it as a member of whatever wants the answer: when the owner is destroyed, the handle goes
/// with it and the request is cancelled, so its callback can never reach freed memory. A copy is
/// an empty handle (a cloned component does not share its original's request). A finished request
/// keeps its response readable for as long as the handle lives.
/// In a waiting routine, `co_await request;` resumes on the frame the request has finished.
class WebRequest {
public:
    WebRequest() = default;
    explicit WebRequest(std::shared_ptr<WebRequestState> state) : m_state(std::move(state)) {}
    WebRequest(WebRequest&&) noexcept = default;
    WebRequest& operator=(WebRequest&& other) noexcept;
    WebRequest(const WebRequest&) {}
    WebRequest& operator=(const WebRequest& other) {
        if (this != &other) cancel();
        return *this;
    }
    ~WebRequest() { cancel(); }

    bool valid() const { return static_cast<bool>(m_state); }
    /// Finished in any way (an empty handle counts as finished).
    bool isDone() const { return !m_state || m_state->done(); }
    /// The outcome so far (Pending while running).
    const WebResponse& response() const;
    /// Stops the request if it is still running; its callback will not be called. Idempotent.
    void cancel();

    WaitUntil operator co_await() const;

private:
    std::shared_ptr<WebRequestState> m_state;
};

} // namespace engine
