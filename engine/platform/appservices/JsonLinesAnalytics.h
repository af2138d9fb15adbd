// Analytics kept on this machine: one JSON object per event, appended to a bounded file.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <string>

#include "engine/platform/appservices/AnalyticsService.h"

namespace engine {

/// Each event is one line {"time_ms":..,"event":..,"params":{..},"user_id":..,"user_properties":{..}}
/// written through at once. When a line would take the file past `maxBytes`, the file becomes
/// "<name>.1" (replacing the older one) and a fresh file begins, so at most twice the cap is kept.
/// Event and parameter names follow the usual rules (a letter, then letters, digits and '_', at
/// most 40); an event with a bad name is dropped with a warning. Collection starts on; the first
/// time it is on in a process a session_start event is recorded.
class JsonLinesAnalytics : public AnalyticsService {
public:
    static constexpr std::size_t kDefaultMaxBytes = 1024 * 1024;
    static constexpr std::size_t kMaxParameters = 25;
    static constexpr std::size_t kMaxValueBytes = 100;

    explicit JsonLinesAnalytics(std::filesystem::path file, std::size_t maxBytes = kDefaultMaxBytes);

    void setCollectionEnabled(bool enabled) override;
    void logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) override;
    void setUserId(std::string_view userId) override { m_userId = std::string(userId); }
    void setUserProperty(std::string_view name, std::string_view value) override;
    void setCurrentScreen(std::string_view screenName, std::string_view screenClass) override;

    bool collectionEnabled() const { return m_enabled; }
    const std::filesystem::path& file() const { return m_file; }
    std::uint64_t eventsWritten() const { return m_written; }
    /// Tests pin the time stamps.
    void setClock(std::function<std::int64_t()> clock) { m_clock = std::move(clock); }

    static bool validName(std::string_view name);

private:
    void append(const std::string& line);

    std::filesystem::path m_file;
    std::size_t m_maxBytes;
    bool m_enabled = true;
    bool m_sessionStarted = false;
    bool m_warnedWrite = false;
    std::string m_userId;
    std::map<std::string, std::string> m_userProperties;
    std::uint64_t m_written = 0;
    std::function<std::int64_t()> m_clock;
};

} // namespace engine
