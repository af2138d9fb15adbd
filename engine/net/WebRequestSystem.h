// The frame stage that moves the web requests on: one poll at the start of every frame the game
// runs.
#pragma once

#include "engine/runtime/FrameSystem.h"

namespace engine {

class WebRequests;

class WebRequestSystem : public FrameSystem {
public:
    /// `requests` must outlive the system.
    explicit WebRequestSystem(WebRequests& requests) : m_requests(requests) {}
    void beginFrame() override;

private:
    WebRequests& m_requests;
};

} // namespace engine
