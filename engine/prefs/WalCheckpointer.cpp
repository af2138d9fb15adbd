// WalCheckpointer: a task per coalesced request on a real-time task thread.
#include "engine/prefs/WalCheckpointer.h"

#include <sqlite3.h>

#include <chrono>
#include <utility>

namespace engine {

WalCheckpointer::WalCheckpointer(std::filesystem::path file)
    : m_file(std::move(file)), m_thread(RealClock::shared()) {}

WalCheckpointer::~WalCheckpointer() {
    m_thread.stop();
}

void WalCheckpointer::request() {
    if (m_scheduled.exchange(true)) return;
    m_thread.post([this] { checkpoint(); });
}

bool WalCheckpointer::waitIdle() {
    return m_thread.waitIdle(std::chrono::seconds(30));
}

void WalCheckpointer::checkpoint() {
    m_scheduled = false;
    if (!m_db) {
        SqliteFile::Opened opened = SqliteFile::openReadWrite(m_file, 0);
        if (opened.resultCode != SQLITE_OK) return; // the writer's next request tries again
        m_db = std::move(opened.db);
        // This connection never writes; and it must not checkpoint behind anyone's back either.
        sqlite3_wal_autocheckpoint(m_db.get(), 0);
        // A connection finds the log on its first read; until then it has nothing to checkpoint.
        sqlite3_exec(m_db.get(), "PRAGMA schema_version", nullptr, nullptr, nullptr);
    }
    // Busy (another checkpoint, a reader at the end of the log) is no failure: the next one goes on.
    sqlite3_wal_checkpoint_v2(m_db.get(), nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    m_completed.fetch_add(1);
}

} // namespace engine
