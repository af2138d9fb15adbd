// WebRequestSystem: finished downloads are delivered before anything of the frame runs.
#include "engine/net/WebRequestSystem.h"

#include "engine/net/WebRequests.h"
#include "engine/runtime/Application.h"

namespace engine {

void WebRequestSystem::beginFrame() {
    // A held game hears of nothing until it is resumed (its requests keep their time limits).
    if (!Application::paused()) m_requests.poll();
}

} // namespace engine
