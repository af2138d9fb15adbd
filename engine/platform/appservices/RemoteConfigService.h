// Remote configuration: registered defaults, fetched values, activation and the last outcome.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include "engine/platform/appservices/RemoteValue.h"
#include "engine/platform/appservices/ServiceTask.h"

namespace engine {

enum class LastFetchStatus : std::uint8_t { NoFetchYet, Success, Failure, Pending };
enum class FetchFailureReason : std::uint8_t { None, Error, Throttled };

struct FetchInfo {
    LastFetchStatus status = LastFetchStatus::NoFetchYet;
    FetchFailureReason reason = FetchFailureReason::None;
    /// Wall-clock milliseconds since 1970 of the last successful fetch (0: none yet).
    std::int64_t fetchTimeMillis = 0;
    /// Until when fetches are refused as throttled (0: not throttled).
    std::int64_t throttledEndTimeMillis = 0;
};

/// Main thread. The fetch's continuation may run on any thread, also before fetch() returns.
/// Values are read from the activated fetch, else from the defaults.
class RemoteConfigService {
public:
    using FetchDone = std::function<void(ServiceTaskState)>;

    virtual ~RemoteConfigService() = default;
    virtual void setDefaults(const RemoteValues& defaults) = 0;
    /// A fetch younger than `cacheExpirationSeconds` is reused (0: always fetch afresh).
    virtual void fetch(float cacheExpirationSeconds, FetchDone done) = 0;
    /// Makes the last fetched values current; false when nothing new was fetched.
    virtual bool activateFetched() = 0;
    virtual std::optional<RemoteValue> value(std::string_view key) const = 0;
    virtual FetchInfo info() const = 0;
};

} // namespace engine
