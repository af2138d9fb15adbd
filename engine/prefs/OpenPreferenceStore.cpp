// The one way the game opens its preferences: a file when possible, memory when not.
#include "engine/prefs/OpenPreferenceStore.h"

#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/SqlitePreferenceStore.h"
#include "engine/runtime/Log.h"

#include <exception>
#include <string>

namespace engine {

std::unique_ptr<PreferenceStore> openPreferenceStore(const std::filesystem::path& file, MergeRules rules) {
    try {
        if (std::unique_ptr<SqlitePreferenceStore> store = SqlitePreferenceStore::open(file, rules))
            return store;
    } catch (const std::exception& error) {
        // Only allocation can throw in there; losing the file beats losing the game.
        Log::playerWarning(std::string("prefs: opening the store failed: ") + error.what());
    }
    Log::playerWarning("prefs: preferences are kept in memory only; changes will not be saved this session");
    return std::make_unique<MemoryPreferenceStore>();
}

} // namespace engine
