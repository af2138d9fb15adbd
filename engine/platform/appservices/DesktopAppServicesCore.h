// The app services on a desktop need one thing: a data directory they can write.
#pragma once

#include <filesystem>

#include "engine/platform/appservices/AppServicesCore.h"
#include "engine/runtime/TaskThread.h"

namespace engine {

/// Available when the directory exists and is writable; missing is fixed by creating it (on the
/// service's own thread).
class DesktopAppServicesCore : public AppServicesCore {
public:
    /// `clock` times the service's thread (the wall clock unless given) and must outlive it.
    explicit DesktopAppServicesCore(std::filesystem::path dataDir, Clock& clock = RealClock::shared())
        : m_dataDir(std::move(dataDir)), m_thread(clock) {}
    ~DesktopAppServicesCore() override { m_thread.stop(); }

    DependencyStatus checkDependencies() override;
    void fixDependencies(std::function<void()> done) override;
    bool waitIdle(TaskThread::Seconds timeout) const { return m_thread.waitIdle(timeout); }

private:
    std::filesystem::path m_dataDir;
    TaskThread m_thread;
};

} // namespace engine
