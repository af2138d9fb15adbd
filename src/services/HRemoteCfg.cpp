// HRemoteCfg: the defaults, converted the way the service converts its stored values.
#include "services/HRemoteCfg.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "engine/runtime/Log.h"

namespace {

std::int64_t parseInt(const std::string& text) {
    std::int64_t v = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return r.ec == std::errc() ? v : 0;
}

std::int64_t truncateToInt(double d) {
    if (!std::isfinite(d)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<std::int64_t>::min());
    constexpr double hi = static_cast<double>(std::numeric_limits<std::int64_t>::max());
    if (d <= lo) return std::numeric_limits<std::int64_t>::min();
    if (d >= hi) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(d);
}

} // namespace

void HRemoteCfg::Initialize(const std::map<std::string, Value>& defaults) {
    s_values = defaults;
    engine::Log::info("RemoteConfig configured and ready!");
}

const HRemoteCfg::Value* HRemoteCfg::Find(const std::string& key) {
    const auto it = s_values.find(key);
    return it == s_values.end() ? nullptr : &it->second;
}

std::string HRemoteCfg::GetString(const std::string& key) {
    const Value* v = Find(key);
    if (!v) return {};
    if (const auto* s = std::get_if<std::string>(v)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(v)) return std::to_string(*i);
    if (const auto* b = std::get_if<bool>(v)) return *b ? "true" : "false";
    return std::to_string(std::get<double>(*v));
}

double HRemoteCfg::GetFloat(const std::string& key) {
    const Value* v = Find(key);
    if (!v) return 0.0;
    if (const auto* d = std::get_if<double>(v)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(v)) return static_cast<double>(*i);
    if (const auto* b = std::get_if<bool>(v)) return *b ? 1.0 : 0.0;
    return std::strtod(std::get<std::string>(*v).c_str(), nullptr);
}

std::int64_t HRemoteCfg::GetInt(const std::string& key) {
    const Value* v = Find(key);
    if (!v) return 0;
    if (const auto* i = std::get_if<std::int64_t>(v)) return *i;
    if (const auto* d = std::get_if<double>(v)) return truncateToInt(*d);
    if (const auto* b = std::get_if<bool>(v)) return *b ? 1 : 0;
    return parseInt(std::get<std::string>(*v));
}

bool HRemoteCfg::GetBool(const std::string& key) {
    const Value* v = Find(key);
    if (!v) return false;
    if (const auto* b = std::get_if<bool>(v)) return *b;
    if (const auto* i = std::get_if<std::int64_t>(v)) return *i != 0;
    if (const auto* d = std::get_if<double>(v)) return *d != 0.0;
    const std::string& s = std::get<std::string>(*v);
    return s == "true" || s == "1";
}
