// JsonLinesAnalytics: lines built with nlohmann-json (escaping done for us), rotation by size.
#include "engine/platform/appservices/JsonLinesAnalytics.h"

#include <chrono>
#include <cstdio>
#include <nlohmann/json.hpp>
#include <system_error>

#include "engine/runtime/Log.h"

namespace engine {
namespace fs = std::filesystem;

namespace {

// Turns each analytics event into one JSON line and appends it to a file that is rotated by size.
// Screen views and the session start go through logEvent, which checks the enabled flag and names,
// limits the parameters and adds the current user id and properties before append() writes. User
// properties are stored even while collection is off and show up on later events.
std::string clip(std::string_view text) {
    return std::string(text.substr(0, JsonLinesAnalytics::kMaxValueBytes));
}

// clip() cuts at a byte count and may split a multi-byte character, which is one way such text
// gets here. The -1 indent keeps the object on a single line, and newlines inside strings are
// escaped, so one event stays one line.
std::string dump(const nlohmann::json& j) {
    // Invalid UTF-8 in a value is replaced rather than thrown about.
    return j.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

} // namespace

JsonLinesAnalytics::JsonLinesAnalytics(fs::path file, std::size_t maxBytes)
    : m_file(std::move(file)), m_maxBytes(maxBytes > 0 ? maxBytes : kDefaultMaxBytes), m_clock([] {
          return std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::system_clock::now().time_since_epoch())
              .count();
      }) {}

bool JsonLinesAnalytics::validName(std::string_view name) {
    if (name.empty() || name.size() > 40) return false;
    const auto alpha = [](char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); };
    if (!alpha(name[0])) return false;
    for (char c : name)
        if (!alpha(c) && !(c >= '0' && c <= '9') && c != '_') return false;
    return true;
}

void JsonLinesAnalytics::setCollectionEnabled(bool enabled) {
    m_enabled = enabled;
    // The first call with true records the session; later switching off and on does not. m_enabled
    // has to be set before this, since logEvent returns early without it.
    if (enabled && !m_sessionStarted) {
        m_sessionStarted = true;
        logEvent(AnalyticsNames::kEventSessionStart, {});
    }
}

void JsonLinesAnalytics::setUserProperty(std::string_view name, std::string_view value) {
    if (!validName(name)) {
        Log::warning("analytics: bad user property name dropped");
        return;
    }
    // An empty value removes the property, so later events no longer carry it.
    if (value.empty())
        m_userProperties.erase(std::string(name));
    else
        m_userProperties[std::string(name)] = clip(value);
}

void JsonLinesAnalytics::setCurrentScreen(std::string_view screenName, std::string_view screenClass) {
    logEvent(AnalyticsNames::kEventScreenView, {{"screen_name", std::string(clip(screenName))},
                                                {"screen_class", std::string(clip(screenClass))}});
}

void JsonLinesAnalytics::logEvent(std::string_view name, const std::vector<AnalyticsParameter>& parameters) {
    if (!m_enabled) return;
    if (!validName(name)) {
        Log::warning("analytics: event with a bad name dropped");
        return;
    }
    nlohmann::json line;
    line["time_ms"] = m_clock();
    line["event"] = std::string(name);
    // Starting from an object makes an event without parameters write {} rather than null.
    nlohmann::json params = nlohmann::json::object();
    std::size_t count = 0;
    for (const AnalyticsParameter& p : parameters) {
        // A badly named parameter is skipped before the count goes up, so it uses none of the 25
        // places; valid ones from the 26th on are dropped silently. A repeated name overwrites the
        // earlier value but still counts.
        if (!validName(p.name) || ++count > kMaxParameters) continue;
        if (const auto* i = std::get_if<std::int64_t>(&p.value))
            params[p.name] = *i;
        else if (const auto* d = std::get_if<double>(&p.value))
            params[p.name] = *d;
        else
            params[p.name] = clip(std::get<std::string>(p.value));
    }
    line["params"] = std::move(params);
    if (!m_userId.empty()) line["user_id"] = m_userId;
    if (!m_userProperties.empty()) line["user_properties"] = m_userProperties;
    append(dump(line) + "\n");
}

void JsonLinesAnalytics::append(const std::string& line) {
    std::error_code ec;
    if (m_file.has_parent_path()) fs::create_directories(m_file.parent_path(), ec);
    const std::uintmax_t size = fs::exists(m_file, ec) ? fs::file_size(m_file, ec) : 0;
    // With the default cap of 1048576, a file of 1048500 bytes and a line of 100 would reach
    // 1048600, so the file is renamed first. An empty or absent file is never rotated, so a line
    // longer than the cap is still written. If the rename fails, the line is appended to the
    // existing file.
    if (!ec && size > 0 && size + line.size() > m_maxBytes) {
        fs::path older = m_file;
        older += ".1";
        fs::rename(m_file, older, ec);
    }
    std::FILE* f = std::fopen(m_file.c_str(), "ab");
    const bool ok = f && std::fwrite(line.data(), 1, line.size(), f) == line.size();
    if (f) std::fclose(f);
    if (ok) {
        // Only complete writes count. A failure loses that event, and the warning is logged once
        // per object so a full disk does not flood the log.
        ++m_written;
    } else if (!m_warnedWrite) {
        m_warnedWrite = true;
        Log::warning("analytics: cannot write the event log");
    }
}

} // namespace engine
