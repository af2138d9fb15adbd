// A stored preference and a key with its value, as the stores hand them out.
#pragma once

#include <string>
#include <utility>
#include <variant>
#include <vector>

namespace engine {

/// Which alternative is held is the value's type.
using PreferenceValue = std::variant<int, float>;
/// Every key of a store with its value, in key order.
using PreferenceEntries = std::vector<std::pair<std::string, PreferenceValue>>;

} // namespace engine
