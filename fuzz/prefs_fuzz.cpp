// fuzz-sources: engine/prefs/MemoryPreferenceStore.cpp engine/prefs/OpenPreferenceStore.cpp
// fuzz-sources: engine/prefs/PreferenceMap.cpp engine/prefs/SqlitePreferenceStore.cpp engine/prefs/SqliteFile.cpp
// fuzz-sources: engine/prefs/WalCheckpointer.cpp engine/prefs/StorageHealth.cpp
// fuzz-sources: engine/runtime/Log.cpp engine/runtime/TaskThread.cpp engine/runtime/RealClock.cpp
// fuzz-links: SQLite::SQLite3
// Any bytes as the preference file: opening, reading and writing must never crash or misbehave.
#include "engine/prefs/OpenPreferenceStore.h"
#include "engine/runtime/Log.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

namespace {

namespace fs = std::filesystem;

/// Memory-backed where there is one: every input costs a few fsyncs, which are free there.
fs::path scratchParent() {
    std::error_code ec;
    if (!std::getenv("TMPDIR") && fs::is_directory("/dev/shm", ec)) return "/dev/shm";
    return fs::temp_directory_path();
}

/// A fresh directory for one input, removed with everything in it when the input is done.
class ScratchDir {
public:
    ScratchDir() {
        std::string pattern = (scratchParent() / "prefs-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        m_path = pattern;
    }
    ~ScratchDir() {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

    const fs::path& path() const { return m_path; }

private:
    fs::path m_path;
};

void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::setEnabled(false);
    const ScratchDir dir;
    const fs::path file = dir.path() / "prefs.sqlite3";
    {
        std::ofstream out(file, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    for (int session = 0; session < 2; ++session) {
        std::unique_ptr<engine::PreferenceStore> store = engine::openPreferenceStore(file);
        check(store != nullptr);
        // Whatever came from the file, reads answer something and the store's own writes read back.
        (void)store->getInt("Coins", 0);
        (void)store->getFloat("SOUND_VOLUME", 1.0f);
        (void)store->hasKey("RunApp");
        (void)store->getInt("", 0);
        store->setInt("Coins", 1234 + session);
        store->setFloat("SOUND_VOLUME", 0.5f);
        store->deleteKey("TopScore");
        check(store->getInt("Coins", 0) == 1234 + session);
        check(store->getFloat("SOUND_VOLUME", 1.0f) == 0.5f);
        check(!store->hasKey("TopScore"));
        store->flush();
    }
    return 0;
}
