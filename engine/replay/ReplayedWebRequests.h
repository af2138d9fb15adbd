// Web requests of a session being replayed: answered from the replay, never from outside.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/net/WebRequests.h"
#include "engine/replay/ReplayAnswer.h"

namespace engine {

class ReplayFile;

/// The n-th request made is given the answer the recording's n-th request got, in the frame it got
/// it, whatever address it names: nothing is fetched and no file is opened. A request the
/// recording has no answer for (it was still running when the session ended) never finishes.
class ReplayedWebRequests : public WebRequests {
public:
    using Frame = std::function<std::uint64_t()>;

    /// Not owned: `file` outlives this. `frame`: the frame being played.
    ReplayedWebRequests(const ReplayFile& file, Frame frame);
    ~ReplayedWebRequests() override;
    ReplayedWebRequests(const ReplayedWebRequests&) = delete;
    ReplayedWebRequests& operator=(const ReplayedWebRequests&) = delete;

    WebRequest get(const WebRequestOptions& options, Done onDone = {}) override;
    void poll() override;
    std::size_t active() const override { return m_waiting.size(); }
    /// Requests the game made.
    std::uint64_t made() const { return m_next; }

private:
    struct Waiting {
        std::shared_ptr<WebRequestState> state;
        const ReplayAnswer* answer; ///< null: none recorded
    };

    std::unordered_map<std::uint64_t, const ReplayAnswer*> m_answers; ///< by request
    Frame m_frame;
    std::uint64_t m_next = 0;
    std::vector<Waiting> m_waiting;
    std::vector<std::shared_ptr<WebRequestState>> m_delivering;
};

} // namespace engine
