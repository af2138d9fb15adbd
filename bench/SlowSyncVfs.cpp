// SlowSyncVfs: every method passes to the real file; xSync waits first.
#include "SlowSyncVfs.h"

#include <cstring>

namespace bench {

// Stands in for SQLite's default VFS so that syncs can be counted by thread and slowed.
// Construction copies the real VFS, swaps in its own open() and registers the copy as default.
// open() then has the real VFS open its file behind a small shim, and SQLite drives the shim
// through kMethods, whose functions find the real file again with real(). The I/O functions
// receive only a file pointer, so sync() reaches the delay and counters through s_active, which
// must stay set while files are in use.
SlowSyncVfs* SlowSyncVfs::s_active = nullptr;

/// SQLite allocates szOsFile bytes for our file; the real file lives right behind it.
struct SlowSyncVfs::File {
    // Must stay the first member: SQLite sees only a sqlite3_file*, and real() casts that same
    // address back to File.
    sqlite3_file base;
    sqlite3_file* inner;

    static sqlite3_file* real(sqlite3_file* f) { return reinterpret_cast<File*>(f)->inner; }

    static int close(sqlite3_file* f) {
        return real(f)->pMethods ? real(f)->pMethods->xClose(real(f)) : SQLITE_OK;
    }
    static int read(sqlite3_file* f, void* b, int n, sqlite3_int64 o) {
        return real(f)->pMethods->xRead(real(f), b, n, o);
    }
    static int write(sqlite3_file* f, const void* b, int n, sqlite3_int64 o) {
        return real(f)->pMethods->xWrite(real(f), b, n, o);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        return real(f)->pMethods->xTruncate(real(f), size);
    }
    static int sync(sqlite3_file* f, int flags) {
        // The sync is counted before the wait, on the calling thread; the counters are atomic
        // because several threads may sync at once.
        SlowSyncVfs& vfs = *s_active;
        (std::this_thread::get_id() == vfs.m_frameThread ? vfs.m_frameThreadSyncs : vfs.m_otherSyncs)
            .fetch_add(1);
        std::this_thread::sleep_for(vfs.m_delay);
        return real(f)->pMethods->xSync(real(f), flags);
    }
    static int fileSize(sqlite3_file* f, sqlite3_int64* size) {
        return real(f)->pMethods->xFileSize(real(f), size);
    }
    static int lock(sqlite3_file* f, int level) { return real(f)->pMethods->xLock(real(f), level); }
    static int unlock(sqlite3_file* f, int level) { return real(f)->pMethods->xUnlock(real(f), level); }
    static int checkReservedLock(sqlite3_file* f, int* out) {
        return real(f)->pMethods->xCheckReservedLock(real(f), out);
    }
    static int fileControl(sqlite3_file* f, int op, void* arg) {
        return real(f)->pMethods->xFileControl(real(f), op, arg);
    }
    static int sectorSize(sqlite3_file* f) { return real(f)->pMethods->xSectorSize(real(f)); }
    static int deviceCharacteristics(sqlite3_file* f) {
        return real(f)->pMethods->xDeviceCharacteristics(real(f));
    }
    static int shmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
        return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
    static int shmUnmap(sqlite3_file* f, int deleteFlag) {
        return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
    }
    static int fetch(sqlite3_file*, sqlite3_int64, int, void** out) {
        *out = nullptr; // no memory mapping: reads go through read()
        return SQLITE_OK;
    }
    // fetch() never hands out a mapping, so there is nothing to release.
    static int unfetch(sqlite3_file*, sqlite3_int64, void*) { return SQLITE_OK; }

    // Filled by position: lock and unlock share a signature, so swapping them would still compile.
    // Version 3 tells SQLite that the shared-memory and fetch entries are present.
    static constexpr sqlite3_io_methods kMethods = {
        3,
        close,
        read,
        write,
        truncate,
        sync,
        fileSize,
        lock,
        unlock,
        checkReservedLock,
        fileControl,
        sectorSize,
        deviceCharacteristics,
        shmMap,
        shmLock,
        shmBarrier,
        shmUnmap,
        fetch,
        unfetch,
    };
};

SlowSyncVfs::SlowSyncVfs(std::chrono::milliseconds delay)
    : m_delay(delay), m_frameThread(std::this_thread::get_id()) {
    s_active = this;
    m_real = sqlite3_vfs_find(nullptr);
    m_vfs = *m_real;
    m_vfs.zName = "slow-sync";
    // Room for both parts: with 8-byte pointers File takes 16 bytes, so a real file of 120 bytes
    // makes 136.
    m_vfs.szOsFile = static_cast<int>(sizeof(File)) + m_real->szOsFile;
    m_vfs.pAppData = this;
    m_vfs.xOpen = &SlowSyncVfs::open;
    // Registered last, once the size and open() are in place, because SQLite may use the VFS from
    // here on.
    sqlite3_vfs_register(&m_vfs, 1);
}

SlowSyncVfs::~SlowSyncVfs() {
    sqlite3_vfs_unregister(&m_vfs);
    // Unregistering the default leaves SQLite to pick another, so the former one is named
    // explicitly.
    sqlite3_vfs_register(m_real, 1);
    s_active = nullptr;
}

int SlowSyncVfs::open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    SlowSyncVfs& self = *static_cast<SlowSyncVfs*>(vfs->pAppData);
    File& shim = *reinterpret_cast<File*>(file);
    std::memset(&shim, 0, sizeof(File));
    shim.inner = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
    // Gets m_real rather than vfs, whose pAppData now points to this object.
    const int rc = self.m_real->xOpen(self.m_real, name, shim.inner, flags, outFlags);
    // SQLite closes a file whenever pMethods is set, even after a failed open, so the shim has
    // methods only if the real file does.
    if (shim.inner->pMethods) file->pMethods = &File::kMethods;
    return rc;
}

} // namespace bench
