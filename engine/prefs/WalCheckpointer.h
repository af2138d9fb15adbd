// Copies a database's write-ahead log into the file on a thread of its own.
#pragma once

#include <atomic>
#include <filesystem>

#include "engine/prefs/SqliteFile.h"
#include "engine/runtime/TaskThread.h"

namespace engine {

/// A checkpoint syncs the log and then the file: on a slow disk tens of milliseconds, too long for
/// the thread that draws frames. The writer turns SQLite's own checkpoints off and asks this one
/// instead; it runs them on its own connection and thread, never blocking the writer (a passive
/// checkpoint takes no lock a writer waits for). Requests made while one is waiting are one.
class WalCheckpointer {
public:
    explicit WalCheckpointer(std::filesystem::path file);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

    /// Any thread, never blocks.
    void request();
    /// Blocks (up to half a minute) until every request so far has been served; true when it was.
    bool waitIdle();
    /// Checkpoints run so far (benchmarks).
    unsigned completed() const { return m_completed.load(); }

private:
    void checkpoint();

    std::filesystem::path m_file;
    SqliteHandle m_db; ///< the worker's own connection, opened on its first checkpoint
    std::atomic<bool> m_scheduled{false};
    std::atomic<unsigned> m_completed{0};
    TaskThread m_thread; ///< last: joined before the connection closes
};

} // namespace engine
