// IdbfsFolder: emscripten's IDBFS mount and its syncs, reported back through one exported function.
#include "engine/platform/web/IdbfsFolder.h"

#include "engine/runtime/Log.h"

#include <emscripten/emscripten.h>
#include <utility>

namespace {

// Mounts a folder on IndexedDB and moves its contents in and out through one asynchronous script
// call, whose end returns to synced() by way of the page's registered folder. Until a load has
// succeeded, both kinds of save do nothing. Ordinary saves go through m_saver, while saveNow()
// calls the script directly and so needs its own kind.
constexpr int kLoad = 0;
constexpr int kSave = 1;
constexpr int kExtraSave = 2;

// clang-format off
EM_JS(int, brickloft_idbfs_mount, (const char* path), {
    var dir = UTF8ToString(path);
    try { FS.mkdirTree(dir); } catch (e) {}
    if (typeof indexedDB === 'undefined') return 0;
    try {
        FS.mount(IDBFS, {}, dir);
        return 1;
    } catch (e) {
        return 0;
    }
});

EM_JS(void, brickloft_idbfs_unmount, (const char* path), {
    try { FS.unmount(UTF8ToString(path)); } catch (e) {}
});

// Kind 0 passes true to syncfs(), which fills memory from IndexedDB; 1 and 2 pass false and write
// the other way.
EM_JS(void, brickloft_idbfs_sync, (int kind), {
    FS.syncfs(kind === 0, function(error) {
        if (error) console.warn('brickloft: IndexedDB ' + (kind === 0 ? 'load' : 'save') + ' failed', error);
        _brickloft_idbfs_synced(kind, error ? 0 : 1);
    });
});
// clang-format on

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void brickloft_idbfs_synced(int kind, int ok) {
    if (engine::IdbfsFolder* folder = engine::IdbfsFolder::instance()) folder->synced(kind, ok != 0);
}

namespace engine {

IdbfsFolder::IdbfsFolder(std::string path)
    : m_path(std::move(path)), m_saver([] { brickloft_idbfs_sync(kSave); }) {
    s_instance = this;
    m_mounted = brickloft_idbfs_mount(m_path.c_str()) != 0;
    if (!m_mounted)
        Log::warning("web: this browser keeps no IndexedDB for the page; coins and scores last until it "
                     "closes");
}

IdbfsFolder::~IdbfsFolder() {
    if (m_mounted) brickloft_idbfs_unmount(m_path.c_str());
    if (s_instance == this) s_instance = nullptr;
}

void IdbfsFolder::load(std::function<void(bool)> done) {
    m_loadDone = std::move(done);
    if (!m_mounted) {
        synced(kLoad, false);
        return;
    }
    brickloft_idbfs_sync(kLoad);
}

void IdbfsFolder::save() {
    // Nothing may be written before the stored copy is in: a save now would overwrite it.
    if (m_mounted && m_loaded) m_saver.request();
}

void IdbfsFolder::saveNow() {
    if (m_mounted && m_loaded) brickloft_idbfs_sync(kExtraSave);
}

void IdbfsFolder::synced(int kind, bool ok) {
    if (kind == kLoad) {
        // A stored copy that could not be read must not be overwritten by this visit's saves.
        m_loaded = ok;
        if (m_mounted && !ok)
            Log::warning(
                "web: the stored preferences could not be read; this visit's changes stay in memory");
        // Moved to a local first, so a callback that calls load() again does not replace the
        // function being run.
        if (auto done = std::move(m_loadDone)) done(ok);
        return;
    }
    ++m_savesFinished;
    // m_saver did not start an extra save, so reporting its end here could mark a different, still
    // running save as finished.
    if (kind == kSave) m_saver.finished(ok);
    // Read after finished(), which may have started a waiting save. The member is emptied before
    // the callback runs, so it can call whenSaved() again.
    if (!m_saver.running() && m_whenSaved) std::exchange(m_whenSaved, nullptr)();
}

void IdbfsFolder::whenSaved(std::function<void()> done) {
    if (m_saver.running()) {
        m_whenSaved = std::move(done);
        return;
    }
    if (done) done();
}

} // namespace engine
