// A web-request service for tests: records what is asked and answers from a table or by hand.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/net/WebRequests.h"

namespace engine {

/// Nothing leaves the process. Requests for an address in the served table are answered at the
/// next poll; the others wait until respond() is called, and are then delivered at the next poll,
/// as the real service would.
class ManualWebRequests : public WebRequests {
public:
    WebRequest get(const WebRequestOptions& options, Done onDone = {}) override;
    void poll() override;
    std::size_t active() const override;

    /// Every later request for `url` gets `response`.
    void serve(const std::string& url, WebResponse response);
    /// A 200 with `body`.
    void serveText(const std::string& url, std::string_view body);
    /// Answers the oldest waiting request for `url`; false when none waits.
    bool respond(std::string_view url, WebResponse response);

    /// Addresses asked for, in order.
    const std::vector<std::string>& requested() const { return m_requested; }
    /// The options of the last request.
    const WebRequestOptions& lastOptions() const { return m_lastOptions; }

private:
    struct Open {
        std::shared_ptr<WebRequestState> state;
        std::optional<WebResponse> answer; ///< set once answered; visible from delivery on
    };
    std::map<std::string, WebResponse, std::less<>> m_served;
    std::vector<Open> m_open;
    std::vector<std::string> m_requested;
    WebRequestOptions m_lastOptions;
};

} // namespace engine
