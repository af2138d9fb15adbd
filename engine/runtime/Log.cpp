// Log sink: stderr or a test capture, guarded for the SDK threads that also write to it.
#include "engine/runtime/Log.h"

#include <atomic>
#include <cstdio>
#include <mutex>

namespace engine {
namespace {

// Atomic because write reads it before taking the mutex. Relaxed order is enough, as the flag
// guards no other data.
std::atomic<bool> g_enabled{true};
std::mutex g_mutex;
std::vector<LogLine>* g_capture = nullptr;

const char* prefix(LogLevel level) {
    switch (level) {
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    default:
        return "";
    }
}

} // namespace

void Log::write(LogLevel level, std::string_view text, LogAudience audience) {
    // Tested before the lock, so a switched-off diagnostic costs neither locking nor a string
    // copy.
    if (audience == LogAudience::Diagnostic && !g_enabled.load(std::memory_order_relaxed)) return;
    std::lock_guard lock(g_mutex);
    if (g_capture) {
        g_capture->push_back({level, std::string(text), audience});
        return;
    }
    // The length is passed along because a string_view need not end in a null character.
    std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
}

void Log::setEnabled(bool enabled) {
    g_enabled.store(enabled, std::memory_order_relaxed);
}
bool Log::enabled() {
    return g_enabled.load(std::memory_order_relaxed);
}

void Log::setCapture(std::vector<LogLine>* sink) {
    std::lock_guard lock(g_mutex);
    g_capture = sink;
}

// The old switch setting is read in the initialiser, before the log is forced on, so the
// destructor can put it back.
LogCapture::LogCapture() : m_wasEnabled(Log::enabled()) {
    Log::setEnabled(true);
    Log::setCapture(&m_lines);
}

LogCapture::~LogCapture() {
    // The sink is detached before m_lines is destroyed. setCapture takes the mutex, so a write
    // already in progress finishes first.
    Log::setCapture(nullptr);
    Log::setEnabled(m_wasEnabled);
}

// Matches the whole line, whereas playerHeard accepts a part of it.
bool LogCapture::contains(std::string_view text, LogLevel level) const {
    for (const auto& line : m_lines)
        if (line.level == level && line.text == text) return true;
    return false;
}

bool LogCapture::playerHeard(LogLevel level, std::string_view part) const {
    for (const auto& line : m_lines)
        if (line.audience == LogAudience::Player && line.level == level &&
            line.text.find(part) != std::string::npos)
            return true;
    return false;
}

std::size_t LogCapture::count(LogLevel level) const {
    std::size_t n = 0;
    for (const auto& line : m_lines)
        n += line.level == level;
    return n;
}

} // namespace engine
