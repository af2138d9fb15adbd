// The desktop's installed-app check: the apps a setting lists count as installed, no other.
#pragma once

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/InstalledApps.h"

namespace engine {

class ListedInstalledApps : public InstalledApps {
public:
    ListedInstalledApps() = default;
    explicit ListedInstalledApps(const std::vector<std::string>& packageIds);

    /// "a,b,c" into its non-empty entries, blanks around each removed.
    static std::vector<std::string> splitList(std::string_view list);

    bool isInstalled(std::string_view packageId) const override;
    void add(std::string packageId) { m_ids.insert(std::move(packageId)); }

private:
    std::set<std::string, std::less<>> m_ids;
};

} // namespace engine
