// The engine log: plain, warning and error lines; can be switched off and captured.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

/// Who a line is meant for. Diagnostics are the program's chatter for its developers; player lines
/// tell the person at the keyboard about their saved data, the save file, downloads and the
/// command line, and are written even while the log is switched off.
enum class LogAudience { Diagnostic, Player };

struct LogLine {
    LogLevel level;
    std::string text;
    LogAudience audience = LogAudience::Diagnostic;
};

/// Process-wide log. Lines go to stderr unless a capture is installed. When disabled, diagnostic
/// lines are neither written nor captured (the game switches the log off at boot); player lines
/// always are.
class Log {
public:
    static void info(std::string_view text) { write(LogLevel::Info, text); }
    static void warning(std::string_view text) { write(LogLevel::Warning, text); }
    static void error(std::string_view text) { write(LogLevel::Error, text); }
    /// Lines the player must see whatever the log switch says.
    static void playerInfo(std::string_view text) { write(LogLevel::Info, text, LogAudience::Player); }
    static void playerWarning(std::string_view text) { write(LogLevel::Warning, text, LogAudience::Player); }
    static void playerError(std::string_view text) { write(LogLevel::Error, text, LogAudience::Player); }
    static void write(LogLevel level, std::string_view text, LogAudience audience = LogAudience::Diagnostic);

    /// Switches the diagnostic lines on or off; player lines are not affected.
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
    /// Whether a player line of `level` holds `part`.
    bool playerHeard(LogLevel level, std::string_view part) const;
    void clear() { m_lines.clear(); }

private:
    std::vector<LogLine> m_lines;
    bool m_wasEnabled;
};

} // namespace engine
