// Web requests of a session being recorded: the platform's service answers, and every answer goes
// into the replay with the frame it came in.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/net/WebRequests.h"

namespace engine {

class ReplayWriter;

/// Stands in front of `real`. Requests are numbered in the order they are made; each delivered
/// answer (success or failure, with its body) is written as it reaches the game. One let go of
/// before its answer came writes nothing: a replay lets it go at the same moment.
class RecordingWebRequests : public WebRequests {
public:
    using Frame = std::function<std::uint64_t()>;

    /// Not owned: `real` and `writer` outlive this. `frame`: the frame being played.
    RecordingWebRequests(WebRequests& real, ReplayWriter& writer, Frame frame)
        : m_real(real), m_writer(writer), m_frame(std::move(frame)) {}

    WebRequest get(const WebRequestOptions& options, Done onDone = {}) override;
    void poll() override { m_real.poll(); }
    std::size_t active() const override { return m_real.active(); }

private:
    WebRequests& m_real;
    ReplayWriter& m_writer;
    Frame m_frame;
    std::uint64_t m_next = 0;
};

} // namespace engine
