// The engine log: plain, warning and error lines; can be switched off and captured.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogLine {
    LogLevel level;
    std::string text;
};

/// Process-wide log. Lines go to stderr unless a capture is installed. When disabled, nothing is
/// written or captured (the game switches it off at boot; its texts are diagnostic only).
class Log {
public:
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    static void write(LogLevel level, std::string_view text);

    static void setEnabled(bool enabled);
    static bool enabled();

    /// Lines go into `sink` instead of stderr while it is set; pass nullptr to stop capturing.
    static void setCapture(std::vector<LogLine>* sink);
};

/// Captures log lines for the lifetime of the object and forces the log on (tests).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogLine>& lines() const { return m_lines; }
    bool contains(std::string_view text, LogLevel level) const;
    std::size_t count(LogLevel level) const;
    void clear() { m_lines.clear(); }

private:
    std::vector<LogLine> m_lines;
    bool m_wasEnabled;
};

} // namespace engine
