// A SQLite file system for tests that wraps the real one and fails on demand, as a sick disk would.
#pragma once

#include <sqlite3.h>

namespace engine::test {

/// While it lives it is SQLite's default VFS, so every connection opened meanwhile goes through
/// it; on destruction the previous default is back. Faults apply to the database file and its
/// write-ahead log (not to temporary files) and can be changed at any moment. Root or not, the
/// store sees exactly the result codes a full disk, a bad sector or a read-only file give it.
/// Connections opened through it must be closed before it goes. One at a time.
class FaultyVfs {
public:
    struct Faults {
        int openResult = SQLITE_OK;  ///< opening the database file fails with this
        int openErrno = 0;           ///< the system error reported with a failed open
        bool openReadOnly = false;   ///< the database file opens read-only (a mode 444 or foreign file)
        int readResult = SQLITE_OK;  ///< reads of the database file fail with this
        int writeResult = SQLITE_OK; ///< writes, truncates and syncs fail with this ...
        int writesBeforeFault = 0;   ///< ... once this many writes have gone through since it was set
        int shmResult = SQLITE_OK;   ///< mapping the shared-memory index fails with this
        /// The system error the injected failures report; 0: ENOSPC for a full disk, EIO otherwise.
        int faultErrno = 0;
    };

    FaultyVfs();
    ~FaultyVfs();
    FaultyVfs(const FaultyVfs&) = delete;
    FaultyVfs& operator=(const FaultyVfs&) = delete;

    /// Replaces the faults and restarts the write count.
    void inject(const Faults& faults);
    void heal() { inject({}); }
    /// Faulted calls so far.
    int faultsHit() const { return m_faultsHit; }

private:
    struct File;
    friend struct File;
    static int open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags);
    static int lastError(sqlite3_vfs* vfs, int size, char* text);
    /// Whether a call of this kind on `file` fails now, and with what.
    int writeFault(const File& file);

    static FaultyVfs* s_active;
    Faults m_faults;
    int m_writes = 0;
    int m_faultsHit = 0;
    int m_lastErrno = 0; ///< what the system would have said about the last injected failure
    sqlite3_vfs* m_real = nullptr;
    sqlite3_vfs m_vfs{};
};

} // namespace engine::test
