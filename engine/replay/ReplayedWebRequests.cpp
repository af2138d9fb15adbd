// ReplayedWebRequests: the recorded answers, delivered in their frames.
#include "engine/replay/ReplayedWebRequests.h"

#include <algorithm>

#include "engine/replay/ReplayFile.h"

namespace engine {

// Matches requests to recorded answers purely by the order they are made: get numbers them from 0
// and parks each with its answer, and poll delivers those whose frame has come. The game must
// therefore make its requests in the recorded order. The map points into file.answers, which must
// not change meanwhile.
ReplayedWebRequests::ReplayedWebRequests(const ReplayFile& file, Frame frame) : m_frame(std::move(frame)) {
    for (const ReplayAnswer& a : file.answers)
        m_answers.emplace(a.request, &a);
}

ReplayedWebRequests::~ReplayedWebRequests() {
    for (Waiting& w : m_waiting) {
        // Handles may still share this state, so they see a cancelled result; the callback is
        // dropped without being run.
        w.state->response.result = WebResult::Cancelled;
        w.state->response.error = "the replay ended";
        w.state->onDone = nullptr;
    }
}

WebRequest ReplayedWebRequests::get(const WebRequestOptions& options, Done onDone) {
    auto state = std::make_shared<WebRequestState>();
    state->options = options;
    state->onDone = std::move(onDone);
    const std::uint64_t request = m_next++;
    const auto it = m_answers.find(request);
    m_waiting.push_back({state, it == m_answers.end() ? nullptr : it->second});
    return WebRequest(state);
}

void ReplayedWebRequests::poll() {
    const std::uint64_t frame = m_frame();
    std::erase_if(m_waiting, [&](const Waiting& w) {
        // A cancelled request leaves without delivery, but its number stays used, so later
        // requests keep their answers.
        if (w.state->cancelled) return true;
        // An answer for frame 40 waits at 39 and goes out at the first poll from 40 on.
        if (!w.answer || w.answer->frame > frame) return false;
        WebResponse& r = w.state->response;
        r.status = w.answer->status;
        r.bytes = w.answer->bytes;
        r.error = w.answer->result == WebResult::Success ? "" : "failed (as recorded)";
        r.result = w.answer->result == WebResult::Success ? WebResult::Success : WebResult::Failed;
        m_delivering.push_back(w.state);
        return true;
    });
    // Callbacks may make requests: delivered from a list of our own, after the walk.
    std::vector<std::shared_ptr<WebRequestState>> delivering;
    delivering.swap(m_delivering);
    for (auto& s : delivering)
        s->deliver();
}

} // namespace engine
