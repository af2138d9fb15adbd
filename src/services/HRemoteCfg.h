// Remote configuration as the game reads it: defaults, the fetch and its outcome, typed getters.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>

#include "engine/platform/appservices/RemoteValue.h"
#include "engine/platform/appservices/ServiceTask.h"

namespace engine {
class RemoteConfigService;
}

/// Class-level only, main thread. The getters answer the service's current value: the activated
/// fetch, else the registered default; a key nobody registered reads as zero, false or empty
/// text. Without an installed service an offline one answers (its fetches fail at once). The
/// fetch's continuation is handed to the main thread before FetchComplete runs, because what
/// follows writes the preference store and the ad policy.
class HRemoteCfg {
public:
    using Value = engine::RemoteValue;

    /// A fetch has been started and has not yet ended with success or failure.
    static inline bool IsPending = false;

    /// Hands the map of defaults to the service (replacing earlier ones).
    static void Initialize(const std::map<std::string, Value>& defaults);
    /// Starts a fresh fetch (no cache).
    static void FetchData();
    /// The end of a fetch: activation, the log, and the ad settings (FiBManager).
    static void FetchComplete(engine::ServiceTaskState task);

    static std::string GetString(const std::string& key);
    static double GetFloat(const std::string& key);
    static std::int64_t GetInt(const std::string& key);
    static bool GetBool(const std::string& key);
    /// The value read as text and parsed strictly; none when the text is not a number / truth value.
    static std::optional<double> GetFloat2(const std::string& key);
    static std::optional<std::int64_t> GetInt2(const std::string& key);
    static std::optional<bool> GetBool2(const std::string& key);

    /// Initialize has handed defaults to the service.
    static bool IsConfigured() { return s_configured; }

    /// Back to the state before any use (a new platform was installed; tests).
    static void Reset();

private:
    static engine::RemoteConfigService& Service();
    static std::optional<Value> Find(const std::string& key);
    static inline std::function<void(engine::ServiceTaskState)> s_onFetched;
    static inline bool s_configured = false;
};
