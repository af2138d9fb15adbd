// Remote configuration fetched over HTTP(S) from one address, as a small JSON document.
#pragma once

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"
#include "engine/platform/appservices/RemoteConfigService.h"

namespace engine {

class WebRequests;

struct DesktopRemoteConfigSettings {
    /// Where the document is; empty: there is none, and every fetch fails at once.
    std::string url;
    /// A file:// address is read only when it was given on purpose (the command line).
    bool allowFile = false;
    float connectTimeoutSeconds = 5.0f;
    float totalTimeoutSeconds = 10.0f;
    /// How long fetches are refused after the server answers 429 (too many requests).
    float throttleSeconds = 60.0f;
};

/// The fetch runs on `requests` (polled once per frame), so its continuation runs on the main
/// thread from the poll. A document that is not what RemoteConfigDocument accepts, an HTTP error
/// or a transport failure is a failed fetch; the values in use stay as they were. A second fetch
/// while one runs joins it.
class DesktopRemoteConfig : public RemoteConfigService {
public:
    using WallClock = std::function<std::int64_t()>; ///< milliseconds since 1970

    /// `requests` may be null (no network): every fetch fails at once. It must outlive this.
    DesktopRemoteConfig(WebRequests* requests, DesktopRemoteConfigSettings settings);
    /// The running request calls back into this object: it stays where it was made.
    DesktopRemoteConfig(const DesktopRemoteConfig&) = delete;
    DesktopRemoteConfig& operator=(const DesktopRemoteConfig&) = delete;

    void setDefaults(const RemoteValues& defaults) override { m_defaults = defaults; }
    void fetch(float cacheExpirationSeconds, FetchDone done) override;
    bool activateFetched() override;
    std::optional<RemoteValue> value(std::string_view key) const override;
    FetchInfo info() const override { return m_info; }

    /// Tests move time on without waiting.
    void setWallClock(WallClock clock) { m_clock = std::move(clock); }
    /// Why the last fetch failed, for the log.
    const std::string& lastError() const { return m_lastError; }

private:
    void finish(ServiceTaskState state);
    void onResponse(const WebResponse& response);

    WebRequests* m_requests;
    DesktopRemoteConfigSettings m_settings;
    RemoteValues m_defaults;
    RemoteValues m_active;
    RemoteValues m_fetched;
    bool m_hasFetched = false;
    FetchInfo m_info;
    std::string m_lastError;
    WebRequest m_request;
    std::vector<FetchDone> m_waiting;
    WallClock m_clock;
};

} // namespace engine
