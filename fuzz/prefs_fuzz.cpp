// fuzz-links: engine
// Any bytes as the preference file: opening, reading and writing must never crash or misbehave.
#include "engine/prefs/OpenPreferenceStore.h"
#include "engine/runtime/Log.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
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

/// One scratch directory per fuzzing process, emptied before every input.
const fs::path& scratchDir() {
    static const fs::path dir = [] {
        std::string pattern = (scratchParent() / "prefs-fuzz-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(scratchDir(), ec);
        });
        return fs::path(pattern);
    }();
    return dir;
}

void emptyDirectory(const fs::path& dir) {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        fs::remove_all(entry.path(), ec);
}

void check(bool condition) {
    if (!condition) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    engine::Log::setEnabled(false);
    const fs::path& dir = scratchDir();
    emptyDirectory(dir);
    const fs::path file = dir / "prefs.sqlite3";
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
