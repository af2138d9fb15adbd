// Forwards to the installed store.
#include "core/PlayerPrefs.h"

#include "engine/prefs/PreferenceStore.h"

namespace {
engine::PreferenceStore* g_store = nullptr;
}

int PlayerPrefs::GetInt(std::string_view key, int defaultValue) {
    return g_store ? g_store->getInt(key, defaultValue) : defaultValue;
}
float PlayerPrefs::GetFloat(std::string_view key, float defaultValue) {
    return g_store ? g_store->getFloat(key, defaultValue) : defaultValue;
}
void PlayerPrefs::SetInt(std::string_view key, int value) {
    if (g_store) g_store->setInt(key, value);
}
void PlayerPrefs::SetFloat(std::string_view key, float value) {
    if (g_store) g_store->setFloat(key, value);
}
bool PlayerPrefs::HasKey(std::string_view key) {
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
}
engine::PreferenceStore* PlayerPrefs::Installed() {
    return g_store;
}
