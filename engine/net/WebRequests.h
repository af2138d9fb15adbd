// The web-request service: HTTP(S) GETs and POSTs that finish during a later frame, never blocking one.
#pragma once

#include <cstddef>
#include <functional>

#include "engine/net/WebRequest.h"

namespace engine {

/// Main thread only. A request runs while its handle lives; `onDone` is called exactly once, from
/// poll(), unless the handle is let go first. Callbacks may start new requests and let go of any
/// handle, their own included. poll() is called once per frame by WebRequestSystem.
class WebRequests {
public:
    using Done = std::function<void(const WebResponse&)>;

    virtual ~WebRequests() = default;
    /// Starts the request (a GET, or the POST the options ask for). Never calls `onDone` before
    /// returning: even a refused address is answered at the next poll.
    virtual WebRequest get(const WebRequestOptions& options, Done onDone = {}) = 0;
    /// Moves every transfer on without waiting and delivers the ones that finished.
    virtual void poll() = 0;
    /// Requests started and not yet delivered or dropped.
    virtual std::size_t active() const = 0;
};

} // namespace engine
