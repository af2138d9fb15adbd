// ListedInstalledApps: exact, case-sensitive matches against the configured identifiers.
#include "engine/platform/ListedInstalledApps.h"

namespace engine {

namespace {

// Answers from a set of identifiers filled by the constructor or add(); splitList turns a
// comma-separated text into a vector the constructor accepts.
bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}

} // namespace

ListedInstalledApps::ListedInstalledApps(const std::vector<std::string>& packageIds)
    : m_ids(packageIds.begin(), packageIds.end()) {}

std::vector<std::string> ListedInstalledApps::splitList(std::string_view list) {
    std::vector<std::string> out;
    std::size_t start = 0;
    // "a, b," has size 5: the passes start at 0, 2 and 5, the last finds an empty item and drops
    // it, and start = 6 ends the loop. An empty list takes one pass and yields nothing.
    while (start <= list.size()) {
        std::size_t end = list.find(',', start);
        if (end == std::string_view::npos) end = list.size();
        std::string_view item = list.substr(start, end - start);
        while (!item.empty() && isBlank(item.front()))
            item.remove_prefix(1);
        while (!item.empty() && isBlank(item.back()))
            item.remove_suffix(1);
        if (!item.empty()) out.emplace_back(item);
        start = end + 1;
    }
    return out;
}

bool ListedInstalledApps::isInstalled(std::string_view packageId) const {
    // The transparent comparator std::less<> allows a lookup by string_view without building a
    // std::string.
    return m_ids.find(packageId) != m_ids.end();
}

} // namespace engine
