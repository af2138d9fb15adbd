// Remote configuration as the game reads it: registered defaults and typed getters.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <variant>

/// Class-level only, main thread. Nothing is fetched: every getter answers the registered default
/// and no fetch is ever pending. A key nobody registered reads as zero, false
/// or empty text, as the service itself answers for unknown keys.
class HRemoteCfg {
public:
    using Value = std::variant<std::int64_t, double, bool, std::string>;

    /// A fetch has been started and has not ended yet.
    static inline bool IsPending = false;

    /// Hands the map of defaults to the service (replacing earlier ones).
    static void Initialize(const std::map<std::string, Value>& defaults);

    static std::string GetString(const std::string& key);
    static double GetFloat(const std::string& key);
    static std::int64_t GetInt(const std::string& key);
    static bool GetBool(const std::string& key);

private:
    static const Value* Find(const std::string& key);
    static inline std::map<std::string, Value> s_values;
};
