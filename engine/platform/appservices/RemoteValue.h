// One remote-configuration value: an integer, a real number, a truth value or text.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

namespace engine {

using RemoteValue = std::variant<std::int64_t, double, bool, std::string>;
using RemoteValues = std::map<std::string, RemoteValue, std::less<>>;

} // namespace engine
