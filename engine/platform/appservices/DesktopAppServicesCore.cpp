// DesktopAppServicesCore: access(2) on the data directory; the fix creates it.
#include "engine/platform/appservices/DesktopAppServicesCore.h"

#include <system_error>
#include <unistd.h>

namespace engine {

// Reports whether the data directory is usable, testing for an unset path, then a missing
// directory, then missing rights, and creates the directory on the service's thread when asked.
DependencyStatus DesktopAppServicesCore::checkDependencies() {
    std::error_code ec;
    if (m_dataDir.empty()) return DependencyStatus::UnavailableInvalid;
    if (!std::filesystem::is_directory(m_dataDir, ec)) return DependencyStatus::UnavailableMissing;
    if (access(m_dataDir.c_str(), W_OK | X_OK) != 0) return DependencyStatus::UnavailablePermission;
    return DependencyStatus::Available;
}

void DesktopAppServicesCore::fixDependencies(std::function<void()> done) {
    // The task holds its own copy of the path. `done` runs whether or not creation worked, so only
    // a new check tells the outcome.
    m_thread.post([dir = m_dataDir, done = std::move(done)] {
        std::error_code ec;
        if (!dir.empty()) std::filesystem::create_directories(dir, ec);
        if (done) done();
    });
}

} // namespace engine
