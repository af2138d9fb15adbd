// DesktopRemoteConfig: the fetch's states, throttling on 429, activation.
#include "engine/platform/appservices/DesktopRemoteConfig.h"

#include "engine/net/WebRequests.h"
#include "engine/platform/appservices/RemoteConfigDocument.h"

namespace engine {

// Fetches a document of values, keeps it aside, and puts it in use only when activated. A fetch is
// answered at once from its cache age, the throttle or a missing address; otherwise one request
// runs and its response settles the status, the error text and the waiting continuations. Lookups
// read the active values first and the defaults second, so a fetch by itself changes nothing that
// callers see.
DesktopRemoteConfig::DesktopRemoteConfig(WebRequests* requests, DesktopRemoteConfigSettings settings)
    : m_requests(requests), m_settings(std::move(settings)), m_clock([] {
          return std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
              .count();
      }) {}

void DesktopRemoteConfig::fetch(float cacheExpirationSeconds, FetchDone done) {
    // Queued before any check, so every outcome, including joining a running fetch, reaches this
    // continuation through finish().
    m_waiting.push_back(std::move(done));
    if (m_info.status == LastFetchStatus::Pending) return; // joins the running fetch
    const std::int64_t now = m_clock();
    // Zero or negative expiration skips the cache, as does having no successful fetch yet. With 60
    // seconds and a fetch at 100000 ms, a call at 159999 completes without a request and one at
    // 160000 goes on. This comes before the throttle test, so a fresh result still succeeds while
    // throttled.
    if (cacheExpirationSeconds > 0 && m_info.fetchTimeMillis > 0 &&
        now - m_info.fetchTimeMillis < static_cast<std::int64_t>(cacheExpirationSeconds * 1000.0f)) {
        m_info.status = LastFetchStatus::Success;
        m_info.reason = FetchFailureReason::None;
        finish(ServiceTaskState::Completed);
        return;
    }
    if (now < m_info.throttledEndTimeMillis) {
        m_info.status = LastFetchStatus::Failure;
        m_info.reason = FetchFailureReason::Throttled;
        m_lastError = "throttled";
        finish(ServiceTaskState::Faulted);
        return;
    }
    if (!m_requests || m_settings.url.empty()) {
        m_info.status = LastFetchStatus::Failure;
        m_info.reason = FetchFailureReason::Error;
        m_lastError = "no remote configuration address";
        finish(ServiceTaskState::Faulted);
        return;
    }
    m_info.status = LastFetchStatus::Pending;
    WebRequestOptions options;
    options.url = m_settings.url;
    options.allowFile = m_settings.allowFile;
    options.connectTimeoutSeconds = m_settings.connectTimeoutSeconds;
    options.totalTimeoutSeconds = m_settings.totalTimeoutSeconds;
    options.maxBytes = RemoteConfigDocument::kMaxBytes;
    // The handle is ours: letting this service go cancels the request with it.
    m_request = m_requests->get(options, [this](const WebResponse& r) { onResponse(r); });
}

void DesktopRemoteConfig::onResponse(const WebResponse& response) {
    if (response.status == 429) {
        m_info.status = LastFetchStatus::Failure;
        m_info.reason = FetchFailureReason::Throttled;
        // The default 60 seconds makes this 60000 ms from now; fetch() refuses while the clock is
        // below it and goes on once it is reached.
        m_info.throttledEndTimeMillis =
            m_clock() + static_cast<std::int64_t>(m_settings.throttleSeconds * 1000.0f);
        m_lastError = "throttled by the server";
        finish(ServiceTaskState::Faulted);
        return;
    }
    std::optional<RemoteValues> values;
    if (response.ok())
        values = RemoteConfigDocument::read(response.text(), m_defaults, m_lastError);
    else
        m_lastError = response.error;
    // Covers both a failed response and a refused document. The fetch time and any earlier
    // unactivated values are left alone, so a failure never makes the cache look fresh.
    if (!values) {
        m_info.status = LastFetchStatus::Failure;
        m_info.reason = FetchFailureReason::Error;
        finish(ServiceTaskState::Faulted);
        return;
    }
    m_fetched = std::move(*values);
    m_hasFetched = true;
    m_lastError.clear();
    m_info.status = LastFetchStatus::Success;
    m_info.reason = FetchFailureReason::None;
    m_info.fetchTimeMillis = m_clock();
    finish(ServiceTaskState::Completed);
}

// Callers set the final status first: a continuation that fetches again must not find Pending, or
// it would join a request that has already ended.
void DesktopRemoteConfig::finish(ServiceTaskState state) {
    // A continuation may fetch again: it joins a fresh list.
    std::vector<FetchDone> waiting = std::move(m_waiting);
    m_waiting.clear();
    for (FetchDone& done : waiting)
        if (done) done(state);
}

bool DesktopRemoteConfig::activateFetched() {
    if (!m_hasFetched) return false;
    // The whole set is replaced, not merged: a key absent from the new document falls back to its
    // default. Clearing the flag makes a second call return false until another fetch succeeds.
    m_active = std::move(m_fetched);
    m_fetched.clear();
    m_hasFetched = false;
    return true;
}

std::optional<RemoteValue> DesktopRemoteConfig::value(std::string_view key) const {
    if (const auto it = m_active.find(key); it != m_active.end()) return it->second;
    if (const auto it = m_defaults.find(key); it != m_defaults.end()) return it->second;
    return std::nullopt;
}

} // namespace engine
