// The app-services platform's own start-up: are its parts present and usable?
#pragma once

#include <functional>
#include <string_view>

namespace engine {

enum class DependencyStatus : int {
    Available = 0,
    UnavailableDisabled = 1,
    UnavailableInvalid = 2,
    UnavailableMissing = 3,
    UnavailablePermission = 4,
    UnavailableUpdateRequired = 5,
    UnavailableUpdating = 6,
    UnavailableOther = 7,
};

std::string_view dependencyStatusName(DependencyStatus status);

/// Main thread; the fix's continuation may arrive on any thread.
class AppServicesCore {
public:
    virtual ~AppServicesCore() = default;
    virtual DependencyStatus checkDependencies() = 0;
    /// Tries to make the parts usable, then calls `done`; check again afterwards.
    virtual void fixDependencies(std::function<void()> done) = 0;
};

} // namespace engine
