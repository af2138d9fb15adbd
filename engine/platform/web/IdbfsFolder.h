// A folder of the page's file system that is kept in the browser's IndexedDB between visits.
#pragma once

#include "engine/platform/CoalescingSaver.h"

#include <functional>
#include <string>

namespace engine {

/// The browser gives a page memory files only; IDBFS copies a folder of them to and from
/// IndexedDB, asynchronously. load() brings the stored copy in once, before anything opens a file
/// there; save() writes the folder back after a change: at once, or right after a save already
/// running (CoalescingSaver), so saves never overlap and the last change is always saved.
/// One folder per page.
class IdbfsFolder {
public:
    /// Creates `path` and mounts IndexedDB storage on it. False (logged) when the browser offers
    /// no IndexedDB (e.g. some private windows): the folder is then a plain memory folder.
    explicit IdbfsFolder(std::string path);
    ~IdbfsFolder();
    IdbfsFolder(const IdbfsFolder&) = delete;
    IdbfsFolder& operator=(const IdbfsFolder&) = delete;

    const std::string& path() const { return m_path; }
    bool mounted() const { return m_mounted; }

    /// Fills the folder from IndexedDB; `done(ok)` once it has (from a later turn of the page's
    /// event loop; at once when not mounted). After a failed load nothing is saved: the stored copy
    /// may still be whole, and this visit's folder would replace it.
    void load(std::function<void(bool)> done);
    /// The stored copy is in, so saves may go ahead.
    bool loaded() const { return m_loaded; }
    /// Writes the folder to IndexedDB (see the class comment).
    void save();
    /// Starts a save now even while one runs, for a page that may be closed in a moment: its copy
    /// of the folder is taken now, and IndexedDB applies it after the running one.
    void saveNow();
    bool saving() const { return m_saver.running(); }
    /// Runs `done` once no save is running or waiting (at once when none is).
    void whenSaved(std::function<void()> done);
    int savesFinished() const { return m_savesFinished; }

    /// The page's folder, if one is made (what the browser's callbacks report to).
    static IdbfsFolder* instance() { return s_instance; }
    /// From the browser: a load (0), a save (1) or an extra save (2) ended.
    void synced(int kind, bool ok);

private:
    static inline IdbfsFolder* s_instance = nullptr;

    std::string m_path;
    bool m_mounted = false;
    bool m_loaded = false;
    int m_savesFinished = 0;
    std::function<void(bool)> m_loadDone;
    std::function<void()> m_whenSaved;
    CoalescingSaver m_saver;
};

} // namespace engine
