// The embedded store: one SQLite file on this machine, ranks in memory beside it.
#pragma once

#include <atomic>
#include <condition_variable>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "store/RankIndex.h"
#include "store/ScoreStore.h"

struct sqlite3;

namespace server {

/// The file is the truth; memory holds the same for reads (every board's RankIndex, the players'
/// names and token hashes), built from the file at start. Writes go to one writer thread that
/// commits whatever is waiting in one transaction (WAL, synchronous FULL) and answers each caller
/// only once that commit is on disk: nothing acknowledged is lost to a crash, and concurrent
/// submissions share the cost of one sync. Only one process may open the file (the caller locks
/// the folder).
class SqliteScoreStore final : public ScoreStore {
public:
    /// Opens (or creates) `file`; throws StoreError when it cannot.
    SqliteScoreStore(const std::filesystem::path& file, const std::vector<std::string>& boards);
    ~SqliteScoreStore() override;
    SqliteScoreStore(const SqliteScoreStore&) = delete;
    SqliteScoreStore& operator=(const SqliteScoreStore&) = delete;

    Player createPlayer(const std::string& name, const std::string& tokenHash) override;
    std::optional<Player> playerByToken(const std::string& tokenHash) override;
    void renamePlayer(PlayerId player, const std::string& name) override;
    Standing submit(const std::string& board, const Player& player, std::int64_t score) override;
    BoardPage top(const std::string& board, int limit) override;
    std::optional<BoardPage> around(const std::string& board, PlayerId player, int span) override;
    bool healthy() override;
    const char* kind() const override { return "sqlite"; }

    /// Many players at once in one transaction, for seeding a benchmark: (name, token hash,
    /// best score on `board` or -1 for none). Their ids, in order.
    std::vector<PlayerId>
    seed(const std::string& board,
         const std::vector<std::tuple<std::string, std::string, std::int64_t>>& players);

private:
    struct Write; ///< one waiting write and its caller's answer
    struct Statements;

    void openFile(const std::filesystem::path& file);
    void loadMemory();
    void writerLoop();
    /// Runs `write` on the writer thread inside its next commit; throws StoreError if that fails.
    void commit(std::function<void(Statements&)> write);
    BoardPage pageOf(const RankIndex& index, std::int64_t first, std::int64_t count) const;
    RankIndex& boardIndex(const std::string& board);

    sqlite3* m_db = nullptr;
    std::unique_ptr<Statements> m_statements;

    mutable std::shared_mutex m_memory; ///< guards everything below it up to the writer's queue
    std::map<std::string, RankIndex, std::less<>> m_boards;
    std::unordered_map<PlayerId, std::string> m_names;
    std::unordered_map<std::string, PlayerId> m_tokens;

    std::mutex m_queueLock;
    std::condition_variable m_queueChanged;
    std::deque<std::shared_ptr<Write>> m_queue;
    bool m_stopping = false;
    std::atomic<bool> m_healthy{true};
    std::thread m_writer;
};

} // namespace server
