// The web-request service in a browser: the page's own fetch(), moved on by the browser itself.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/net/WebRequests.h"

namespace engine {

/// GETs through the browser's fetch() with the same limits and outcomes as the desktop's service:
/// http and https only (a page reads no local files), the whole-transfer time limit, the body cap
/// counted while the body streams in (a declared length over it is refused before the body), and
/// any status outside 2xx a failure. The browser follows redirects by itself, to http(s) only and
/// at most 20; the limit in the options cannot be applied there. Letting a handle go aborts its
/// transfer. The browser answers between frames; answers are handed over in poll(), as the
/// interface promises. Cross-origin addresses need the server's CORS consent, as for any page.
class FetchWebRequests : public WebRequests {
public:
    FetchWebRequests();
    ~FetchWebRequests() override;
    FetchWebRequests(const FetchWebRequests&) = delete;
    FetchWebRequests& operator=(const FetchWebRequests&) = delete;

    WebRequest get(const WebRequestOptions& options, Done onDone = {}) override;
    void poll() override;
    std::size_t active() const override { return m_running.size() + m_ended.size() + m_refused.size(); }

    /// From the page: transfer `id` ended with `status` and `error` (empty on success); its body
    /// (`length` bytes, kept by the page until then) is copied into the request here.
    void transferEnded(std::uint32_t id, long status, int length, const char* error);

private:
    struct Running {
        std::uint32_t id;
        std::shared_ptr<WebRequestState> state;
    };
    /// A transfer the browser ended between frames: its outcome is the request's from the next poll.
    struct Ended {
        std::shared_ptr<WebRequestState> state;
        WebResponse response;
    };

    void dropCancelled();
    void deliver();

    std::vector<Running> m_running;
    std::vector<Ended> m_ended;
    /// Requests turned away before any transfer began; answered at the next poll.
    std::vector<std::shared_ptr<WebRequestState>> m_refused;
    std::vector<std::shared_ptr<WebRequestState>> m_finished;
    std::vector<std::shared_ptr<WebRequestState>> m_delivering;
    bool m_polling = false;
};

} // namespace engine
