// Whether another app is installed on this device, asked by its package (bundle) identifier.
#pragma once

#include <string_view>

namespace engine {

/// Main thread. On a phone the package manager answers (an app with a launch entry counts); on a
/// desktop a configured list stands for it.
class InstalledApps {
public:
    virtual ~InstalledApps() = default;
    virtual bool isInstalled(std::string_view packageId) const = 0;
};

} // namespace engine
