// WebRequestSystem: finished downloads are delivered before anything of the frame runs.
#include "engine/net/WebRequestSystem.h"

#include "engine/net/WebRequests.h"

namespace engine {

void WebRequestSystem::beginFrame() {
    m_requests.poll();
}

} // namespace engine
