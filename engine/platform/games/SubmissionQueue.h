// Scores waiting to be sent to the leaderboard server, each with the session that proves it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace engine {

struct QueuedScore {
    std::string server;
    std::string board;
    std::int64_t score = 0;
    std::string replay;
    std::filesystem::path file; ///< where it is kept
};

/// One file per score in a folder of the data folder, written whole before it counts (so a crash,
/// even kill -9, keeps it or never had it) and removed once the server has answered for it. Only
/// the best score per server and board is kept: a better one replaces those below it (one that is
/// only as good is kept beside it, in case the earlier one holds the session that proves it). Not
/// thread-safe: one thread (the games service's) uses it.
class SubmissionQueue {
public:
    static constexpr const char* kFolderName = "server-queue";
    /// A queued file larger than this is not read (the server takes no larger replay anyway).
    static constexpr std::size_t kMaxFileBytes = 5u * 1024u * 1024u;

    explicit SubmissionQueue(std::filesystem::path folder) : m_folder(std::move(folder)) {}

    /// Keeps `entry` on disk; then drops the queued scores of its server and board that it beats.
    /// False (with `error`) when it could not be written.
    bool add(QueuedScore& entry, std::string& error);
    /// What waits for `server`, best first; files that cannot be read are skipped (and kept).
    std::vector<QueuedScore> waiting(const std::string& server) const;
    void remove(const QueuedScore& entry);

    const std::filesystem::path& folder() const { return m_folder; }

private:
    std::filesystem::path m_folder;
    std::uint64_t m_counter = 0;
};

} // namespace engine
