// Forwards to the installed store.
#include "core/PlayerPrefs.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Log.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {
// Passes preference reads and writes on to a single store, held as a plain pointer that must stay
// valid until another Install replaces it. GetCount builds on GetInt and adds the rule that a
// count is not negative.
engine::PreferenceStore* g_store = nullptr;
/// Keys whose negative value the player has been told about (a read happens every coin landing).
std::vector<std::string> g_negativeKeysReported;
} // namespace

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return g_store ? g_store->getInt(key, defaultValue) : defaultValue;
}
int PlayerPrefs::GetCount(std::string_view key) {
    const int value = GetInt(key, 0);
    if (value >= 0) return value;
    // With -5 stored, the first read warns and returns 0, and later reads return 0 silently. The
    // stored value itself is left unchanged.
    if (std::find(g_negativeKeysReported.begin(), g_negativeKeysReported.end(), key) ==
        g_negativeKeysReported.end()) {
        g_negativeKeysReported.emplace_back(key);
        engine::Log::playerWarning("prefs: the stored \"" + std::string(key) + "\" is negative (" +
                                   std::to_string(value) + "); it counts as 0");
    }
    return 0;
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return g_store ? g_store->getFloat(key, defaultValue) : defaultValue;
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    if (g_store) g_store->setInt(key, value);
}
void PlayerPrefs::SetInts(std::initializer_list<engine::PreferenceStore::IntWrite> writes) {
    // The span only views the caller's list, without copying it, so the writes are valid for the
    // duration of this call.
    if (g_store)
        g_store->setInts(std::span<const engine::PreferenceStore::IntWrite>(writes.begin(), writes.size()));
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (g_store) g_store->setFloat(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
    // Without a store no key exists, which matches the reads giving their defaults.
    return g_store && g_store->hasKey(key);
}
void PlayerPrefs::DeleteKey(std::string_view key) {
    if (g_store) g_store->deleteKey(key);
}
void PlayerPrefs::Save() {
    if (g_store) g_store->flush();
}
void PlayerPrefs::Install(engine::PreferenceStore* store) {
    g_store = store;
    // The reported keys belong to the previous store; clearing them lets a negative value in the
    // new one be reported, even under the same key.
    g_negativeKeysReported.clear();
}
engine::PreferenceStore* PlayerPrefs::Installed() {
    return g_store;
}
