// RecordingWebRequests: the answer is written, then handed to the caller.
#include "engine/replay/RecordingWebRequests.h"

#include "engine/replay/ReplayWriter.h"

namespace engine {

// Passes each request on under a number taken when it is made, and wraps `onDone` so that the
// answer is in the replay before the caller sees it.
WebRequest RecordingWebRequests::get(const WebRequestOptions& options, Done onDone) {
    const std::uint64_t request = m_next++;
    return m_real.get(options, [this, request, onDone = std::move(onDone)](const WebResponse& response) {
        ReplayAnswer answer;
        // Read on delivery, since the answer may arrive many frames after the request.
        answer.frame = m_frame();
        answer.request = request;
        answer.result = response.ok() ? WebResult::Success : WebResult::Failed;
        answer.status = response.status;
        if (response.ok()) answer.bytes = response.bytes;
        m_writer.answer(answer);
        if (onDone) onDone(response);
    });
}

} // namespace engine
