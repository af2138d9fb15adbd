// A storage layer for benchmarks whose every sync takes a fixed time, as a slow flash chip's does.
#pragma once

#include <sqlite3.h>

#include <atomic>
#include <chrono>
#include <thread>

namespace bench {

/// While it lives it is SQLite's default VFS: every file opened meanwhile goes through it, every
/// xSync sleeps `delay` and then syncs for real. It counts the syncs made on the thread that made
/// it (the frame thread) and on every other thread. Connections opened through it must be closed
/// before it goes.
class SlowSyncVfs {
public:
    explicit SlowSyncVfs(std::chrono::milliseconds delay);
    ~SlowSyncVfs();
    SlowSyncVfs(const SlowSyncVfs&) = delete;
    SlowSyncVfs& operator=(const SlowSyncVfs&) = delete;

    int syncsOnFrameThread() const { return m_frameThreadSyncs.load(); }
    int syncsElsewhere() const { return m_otherSyncs.load(); }

private:
    struct File;
    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);

    static SlowSyncVfs* s_active;
    std::chrono::milliseconds m_delay;
    std::thread::id m_frameThread;
    std::atomic<int> m_frameThreadSyncs{0};
    std::atomic<int> m_otherSyncs{0};
    sqlite3_vfs* m_real = nullptr;
    sqlite3_vfs m_vfs{};
};

} // namespace bench
