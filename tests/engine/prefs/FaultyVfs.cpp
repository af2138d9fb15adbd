// The fault-injecting SQLite VFS: a shim over the default VFS's files.
#include "FaultyVfs.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <new>

namespace engine::test {

// The file methods receive only a sqlite3_file, so they find the injected faults through this
// pointer. It allows a single instance at a time.
FaultyVfs* FaultyVfs::s_active = nullptr;

/// Our file object: SQLite allocates szOsFile bytes for it; the real file lives right behind it.
struct FaultyVfs::File {
    // Has to stay the first member: SQLite hands back a pointer to it, and of() casts that pointer
    // to the whole File.
    sqlite3_file base;
    // Points into the same allocation, so it is never freed on its own.
    sqlite3_file* inner;
    bool faulty; // the database file or its log

    static File& of(sqlite3_file* f) { return *reinterpret_cast<File*>(f); }
    static sqlite3_file* real(sqlite3_file* f) { return of(f).inner; }
    static FaultyVfs& vfs() { return *s_active; }

    /// Counts an injected failure and leaves the system error a real one would.
    static int count(int rc) {
        if (rc == SQLITE_OK) return rc;
        ++vfs().m_faultsHit;
        // SQLITE_FULL is matched by its low byte, which covers its extended codes.
        // SQLITE_IOERR_SHMSIZE is compared whole, because its low byte is the general I/O error,
        // which gives EIO.
        const int natural = (rc & 0xff) == SQLITE_FULL || rc == SQLITE_IOERR_SHMSIZE ? ENOSPC : EIO;
        vfs().m_lastErrno = vfs().m_faults.faultErrno != 0 ? vfs().m_faults.faultErrno : natural;
        return rc;
    }

    static int close(sqlite3_file* f) {
        sqlite3_file* r = real(f);
        const int rc = r->pMethods ? r->pMethods->xClose(r) : SQLITE_OK;
        return rc;
    }
    static int read(sqlite3_file* f, void* buffer, int amount, sqlite3_int64 offset) {
        // The fault is answered before the real read, so the buffer is left as it was.
        if (of(f).faulty && vfs().m_faults.readResult != SQLITE_OK) return count(vfs().m_faults.readResult);
        return real(f)->pMethods->xRead(real(f), buffer, amount, offset);
    }
    static int write(sqlite3_file* f, const void* buffer, int amount, sqlite3_int64 offset) {
        if (const int rc = vfs().writeFault(of(f)); rc != SQLITE_OK) return count(rc);
        return real(f)->pMethods->xWrite(real(f), buffer, amount, offset);
    }
    static int truncate(sqlite3_file* f, sqlite3_int64 size) {
        // A truncate does not use up the allowance of good writes, but fails once it is spent.
        if (of(f).faulty && vfs().m_faults.writeResult != SQLITE_OK &&
            vfs().m_writes >= vfs().m_faults.writesBeforeFault)
            return count(vfs().m_faults.writeResult);
        return real(f)->pMethods->xTruncate(real(f), size);
    }
    static int sync(sqlite3_file* f, int flags) {
        // With writesBeforeFault at 2, a sync fails right after the second good write, without
        // waiting for a third. Other write faults are reported as SQLITE_IOERR_FSYNC.
        if (of(f).faulty && vfs().m_faults.writeResult != SQLITE_OK &&
            vfs().m_writes >= vfs().m_faults.writesBeforeFault)
            // Delayed allocation: a full disk may answer the sync rather than the write.
            return count((vfs().m_faults.writeResult & 0xff) == SQLITE_FULL ? vfs().m_faults.writeResult
                                                                            : SQLITE_IOERR_FSYNC);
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
        // Fails the shared memory that a WAL database needs, while the database file itself can
        // still be read.
        if (of(f).faulty && vfs().m_faults.shmResult != SQLITE_OK) {
            *out = nullptr;
            return count(vfs().m_faults.shmResult);
        }
        return real(f)->pMethods->xShmMap(real(f), region, size, extend, out);
    }
    static int shmLock(sqlite3_file* f, int offset, int n, int flags) {
        return real(f)->pMethods->xShmLock(real(f), offset, n, flags);
    }
    static void shmBarrier(sqlite3_file* f) { real(f)->pMethods->xShmBarrier(real(f)); }
    static int shmUnmap(sqlite3_file* f, int deleteFlag) {
        return real(f)->pMethods->xShmUnmap(real(f), deleteFlag);
    }
    static int fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
        // No memory mapping: every read goes through read(), where the faults are.
        (void)f, (void)offset, (void)amount;
        *out = nullptr;
        return SQLITE_OK;
    }
    // Nothing to release, since fetch() never hands out a page.
    static int unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
        (void)f, (void)offset, (void)page;
        return SQLITE_OK;
    }

    static const sqlite3_io_methods kMethods;
};

// The entries are matched by position, so they must keep the order of sqlite3_io_methods. Version
// 3 tells SQLite that the shared-memory methods and the fetch pair are present.
const sqlite3_io_methods FaultyVfs::File::kMethods = {
    3,
    File::close,
    File::read,
    File::write,
    File::truncate,
    File::sync,
    File::fileSize,
    File::lock,
    File::unlock,
    File::checkReservedLock,
    File::fileControl,
    File::sectorSize,
    File::deviceCharacteristics,
    File::shmMap,
    File::shmLock,
    File::shmBarrier,
    File::shmUnmap,
    File::fetch,
    File::unfetch,
};

// Registers itself as the default VFS, so code that opens a database without naming one gets the
// shim. Create it before the first connection that should see faults.
FaultyVfs::FaultyVfs() {
    EXPECT_EQ(s_active, nullptr) << "one faulty VFS at a time";
    s_active = this;
    // Has to come before the registration below, after which the default would be this object
    // itself.
    m_real = sqlite3_vfs_find(nullptr);
    m_vfs = *m_real;
    m_vfs.zName = "faulty";
    // SQLite allocates this many bytes per file: the shim first, then room for the real VFS's own
    // file object.
    m_vfs.szOsFile = static_cast<int>(sizeof(File)) + m_real->szOsFile;
    m_vfs.pAppData = this;
    m_vfs.xOpen = &FaultyVfs::open;
    m_vfs.xGetLastError = &FaultyVfs::lastError;
    // Calls without a file (access, delete, full pathname, randomness, time) go to the real VFS
    // through the copied pointers; they receive our sqlite3_vfs, which none of them look into
    // beyond what was copied.
    EXPECT_EQ(sqlite3_vfs_register(&m_vfs, 1), SQLITE_OK);
}

// Makes the real VFS the default again. Connections opened through the shim must be closed by now,
// as their methods still use s_active; declaring the VFS before the board ensures that.
FaultyVfs::~FaultyVfs() {
    sqlite3_vfs_unregister(&m_vfs);
    sqlite3_vfs_register(m_real, 1);
    s_active = nullptr;
}

// Restarts the count of good writes, so writesBeforeFault counts from this call. The total of
// faults hit is kept.
void FaultyVfs::inject(const Faults& faults) {
    m_faults = faults;
    m_writes = 0;
    m_lastErrno = 0;
}

// With writesBeforeFault at 2, the first two writes raise m_writes to 1 and 2 and pass; the third
// and later ones get the fault. Writes to other files neither fail nor count.
int FaultyVfs::writeFault(const File& file) {
    if (!file.faulty || m_faults.writeResult == SQLITE_OK) return SQLITE_OK;
    if (m_writes < m_faults.writesBeforeFault) {
        ++m_writes;
        return SQLITE_OK;
    }
    return m_faults.writeResult;
}

int FaultyVfs::open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
    FaultyVfs& self = *static_cast<FaultyVfs*>(vfs->pAppData);
    File& shim = File::of(file);
    // Clears pMethods as well. SQLite closes a file after a failed open if pMethods is set, so it
    // must not hold leftover bytes.
    std::memset(&shim, 0, sizeof(File));
    shim.inner = reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + sizeof(File));
    // Rollback journals and temporary files are not marked, so their reads and writes go through
    // even while faults are set.
    shim.faulty = (flags & (SQLITE_OPEN_MAIN_DB | SQLITE_OPEN_WAL)) != 0;
    const bool mainDb = (flags & SQLITE_OPEN_MAIN_DB) != 0;
    if (mainDb && self.m_faults.openResult != SQLITE_OK) {
        ++self.m_faultsHit;
        self.m_lastErrno = self.m_faults.openErrno;
        return self.m_faults.openResult; // pMethods stays null: SQLite does not close what never opened
    }
    int realFlags = flags;
    // The open itself succeeds, but read-only: the real VFS gets the reduced flags and reports
    // through outFlags what it granted.
    if (mainDb && self.m_faults.openReadOnly) {
        ++self.m_faultsHit;
        realFlags = (flags & ~(SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE)) | SQLITE_OPEN_READONLY;
    }
    const int rc = self.m_real->xOpen(self.m_real, name, shim.inner, realFlags, outFlags);
    // Set whenever the real file has methods, even if the open failed, because SQLite then calls
    // close and the real file has to receive it.
    if (shim.inner->pMethods) file->pMethods = &File::kMethods;
    return rc;
}

int FaultyVfs::lastError(sqlite3_vfs* vfs, int size, char* text) {
    FaultyVfs& self = *static_cast<FaultyVfs*>(vfs->pAppData);
    // An injected error number is reported until the next inject() clears it; only without one is
    // the real VFS asked.
    if (self.m_lastErrno != 0) return self.m_lastErrno;
    return self.m_real->xGetLastError ? self.m_real->xGetLastError(self.m_real, size, text) : 0;
}

} // namespace engine::test
