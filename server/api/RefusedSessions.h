// The newest sessions the verification refused, kept on disk for whoever studies why.
#pragma once

#include <cstddef>
#include <filesystem>
#include <mutex>
#include <string>

namespace server {

/// Off unless asked (--keep-refused N): a refused session's replay is written whole as
/// DIR/N.replay, N counting up across restarts, and only the newest `limit` files are kept, so the
/// folder stays bounded however many sessions are refused. Names come from the counter alone;
/// nothing a client sent reaches a path. From any of the front's threads.
class RefusedSessions {
public:
    RefusedSessions(std::filesystem::path dir, std::size_t limit);

    /// The file the session went to, or empty when it could not be written (said on stderr).
    std::string keep(const std::string& replayText);

private:
    void dropOldest();

    std::filesystem::path m_dir;
    std::size_t m_limit;
    std::mutex m_mutex;
    unsigned long long m_next = 1;
};

} // namespace server
