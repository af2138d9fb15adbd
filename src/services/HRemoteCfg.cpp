// HRemoteCfg: the fetch's outcome as the log tells it, and values converted as the service does.
#include "services/HRemoteCfg.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>

#include "engine/platform/appservices/DesktopRemoteConfig.h"
#include "engine/runtime/Log.h"
#include "services/FiBManager.h"
#include "services/ServicesPlatform.h"

namespace {

// Fetches remote configuration and answers typed reads of it, using shared static state.
// Initialize hands the defaults to the service, FetchData starts a request, and FetchComplete
// activates a successful result before control passes to FiBManager::OnRemoteCfgComplete. The
// plain getters convert whatever type is stored and fall back to zero, false or empty text. Those
// ending in 2 parse the text form strictly and return no value when it does not fit.
std::int64_t parseInt(const std::string& text) {
    std::int64_t v = 0;
    // Reads a leading number and ignores the rest: "12abc" gives 12, while "abc", an empty text or
    // a number too large for 64 bits gives 0.
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    return r.ec == std::errc() ? v : 0;
}

std::int64_t truncateToInt(double d) {
    if (!std::isfinite(d)) return 0;
    constexpr double lo = static_cast<double>(std::numeric_limits<std::int64_t>::min());
    // The largest 64-bit integer has no exact double and rounds up to 2^63, which is already out
    // of range. Hence >= below: casting that value would be undefined behaviour. In range, the
    // cast drops the fraction, so 3.9 gives 3 and -3.9 gives -3.
    constexpr double hi = static_cast<double>(std::numeric_limits<std::int64_t>::max());
    if (d <= lo) return std::numeric_limits<std::int64_t>::min();
    if (d >= hi) return std::numeric_limits<std::int64_t>::max();
    return static_cast<std::int64_t>(d);
}

/// "2024-05-01 12:00:00 UTC".
std::string utcText(std::int64_t millis) {
    // Whole seconds only: 1999 ms becomes 1 s.
    const std::time_t seconds = static_cast<std::time_t>(millis / 1000);
    std::tm tm{};
    gmtime_r(&seconds, &tm);
    char buf[40];
    std::strftime(buf, sizeof buf, "%Y-%m-%d %H:%M:%S UTC", &tm);
    return buf;
}

/// Strict: the whole text must be the number.
template <class T> std::optional<T> parseWhole(const std::string& text) {
    T v{};
    const auto r = std::from_chars(text.data(), text.data() + text.size(), v);
    if (r.ec != std::errc() || r.ptr != text.data() + text.size() || text.empty()) return std::nullopt;
    return v;
}

} // namespace

engine::RemoteConfigService& HRemoteCfg::Service() {
    // Built once and used while no service is installed, so callers always get a service and need
    // no null check. Defaults set here are not carried over to a service installed later.
    static engine::DesktopRemoteConfig offline(nullptr, {});
    engine::RemoteConfigService* installed = PW::ServicesPlatform::Current().remoteConfig;
    return installed ? *installed : offline;
}

// Clears this class's own state; defaults and values already held by the service stay there.
void HRemoteCfg::Reset() {
    IsPending = false;
    s_onFetched = nullptr;
    s_configured = false;
}

void HRemoteCfg::Initialize(const std::map<std::string, Value>& defaults) {
    Service().setDefaults(engine::RemoteValues(defaults.begin(), defaults.end()));
    s_configured = true;
    engine::Log::info("RemoteConfig configured and ready!");
}

void HRemoteCfg::FetchData() {
    engine::Log::info("Fetching data...");
    // Set before the request, so a completion that arrives at once is not overwritten.
    IsPending = true;
    // The main-thread wrapper is made once and reused by later fetches, until Reset drops it.
    if (!s_onFetched)
        s_onFetched = PW::ServicesPlatform::HandOver(std::function<void(engine::ServiceTaskState)>(
            [](engine::ServiceTaskState t) { FetchComplete(t); }));
    Service().fetch(0.0f, s_onFetched);
}

void HRemoteCfg::FetchComplete(engine::ServiceTaskState task) {
    // The task's state just picks a log line; what happens next depends on the service's own fetch
    // status below.
    switch (task) {
    case engine::ServiceTaskState::Cancelled:
        engine::Log::info("Fetch canceled.");
        break;
    case engine::ServiceTaskState::Faulted:
        engine::Log::info("Fetch encountered an error.");
        break;
    case engine::ServiceTaskState::Completed:
        engine::Log::info("Fetch completed successfully!");
        break;
    }
    engine::RemoteConfigService& service = Service();
    const engine::FetchInfo info = service.info();
    switch (info.status) {
    case engine::LastFetchStatus::Success:
        // Must precede OnRemoteCfgComplete, which reads the settings through GetInt and would
        // otherwise miss the fetched values.
        service.activateFetched();
        engine::Log::info("Remote data loaded and ready (last fetch time " + utcText(info.fetchTimeMillis) +
                          ").");
        IsPending = false;
        FiBManager::OnRemoteCfgComplete(true);
        break;
    case engine::LastFetchStatus::Failure:
        if (info.reason == engine::FetchFailureReason::Throttled)
            engine::Log::info("Fetch throttled until " + utcText(info.throttledEndTimeMillis));
        else if (info.reason == engine::FetchFailureReason::Error)
            engine::Log::info("Fetch failed for unknown reason");
        // A failed fetch is finished too: the flag is cleared before the manager is told, so code
        // run from there sees no fetch pending.
        IsPending = false;
        FiBManager::OnRemoteCfgComplete(false);
        break;
    // A fetch is still running, so IsPending stays set and the ad policy is not touched.
    case engine::LastFetchStatus::Pending:
        engine::Log::info("Latest Fetch call still pending.");
        break;
    case engine::LastFetchStatus::NoFetchYet:
        break;
    }
}

std::optional<HRemoteCfg::Value> HRemoteCfg::Find(const std::string& key) {
    return Service().value(key);
}

std::string HRemoteCfg::GetString(const std::string& key) {
    const std::optional<Value> v = Find(key);
    if (!v) return {};
    if (const auto* s = std::get_if<std::string>(&*v)) return *s;
    if (const auto* i = std::get_if<std::int64_t>(&*v)) return std::to_string(*i);
    if (const auto* b = std::get_if<bool>(&*v)) return *b ? "true" : "false";
    // std::to_string writes six decimals, so 0.5 becomes "0.500000".
    return std::to_string(std::get<double>(*v));
}

double HRemoteCfg::GetFloat(const std::string& key) {
    const std::optional<Value> v = Find(key);
    if (!v) return 0.0;
    if (const auto* d = std::get_if<double>(&*v)) return *d;
    if (const auto* i = std::get_if<std::int64_t>(&*v)) return static_cast<double>(*i);
    if (const auto* b = std::get_if<bool>(&*v)) return *b ? 1.0 : 0.0;
    // Text is read as far as it is a number: "1e3" gives 1000, and text without a number gives 0.
    return std::strtod(std::get<std::string>(*v).c_str(), nullptr);
}

std::int64_t HRemoteCfg::GetInt(const std::string& key) {
    const std::optional<Value> v = Find(key);
    if (!v) return 0;
    if (const auto* i = std::get_if<std::int64_t>(&*v)) return *i;
    if (const auto* d = std::get_if<double>(&*v)) return truncateToInt(*d);
    if (const auto* b = std::get_if<bool>(&*v)) return *b ? 1 : 0;
    // Text is read as an integer, not by way of a double: "3.9" gives 3, but "1e3" gives 1 where
    // GetFloat gives 1000.
    return parseInt(std::get<std::string>(*v));
}

bool HRemoteCfg::GetBool(const std::string& key) {
    const std::optional<Value> v = Find(key);
    if (!v) return false;
    if (const auto* b = std::get_if<bool>(&*v)) return *b;
    if (const auto* i = std::get_if<std::int64_t>(&*v)) return *i != 0;
    if (const auto* d = std::get_if<double>(&*v)) return *d != 0.0;
    const std::string& s = std::get<std::string>(*v);
    // Case matters: "True" is false here, although GetBool2 accepts it.
    return s == "true" || s == "1";
}

// A missing key gives empty text and so no value, which tells it apart from a stored 0. A stored
// double passes through six decimals: 0.1234567 comes back as 0.123457.
std::optional<double> HRemoteCfg::GetFloat2(const std::string& key) {
    return parseWhole<double>(GetString(key));
}

// A stored double never fits, even a whole one: 3.0 becomes "3.000000", parsing stops at the point
// and no value is returned, where GetInt gives 3.
std::optional<std::int64_t> HRemoteCfg::GetInt2(const std::string& key) {
    return parseWhole<std::int64_t>(GetString(key));
}

// Works on the text form, so a stored bool fits but the integer 1 becomes "1" and gives no value,
// where GetBool gives true.
std::optional<bool> HRemoteCfg::GetBool2(const std::string& key) {
    const std::string text = GetString(key);
    if (text == "true" || text == "True") return true;
    if (text == "false" || text == "False") return false;
    return std::nullopt;
}
