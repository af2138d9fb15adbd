// A preference store that lives only as long as the object.
#include "engine/prefs/MemoryPreferenceStore.h"

namespace engine {

// Keeps its values in one in-memory PreferenceMap, which answers the reads and takes the writes,
// so they last no longer than the object.
int MemoryPreferenceStore::getInt(std::string_view key, int defaultValue) const {
    return m_values.getInt(key, defaultValue);
}

float MemoryPreferenceStore::getFloat(std::string_view key, float defaultValue) const {
    return m_values.getFloat(key, defaultValue);
}

void MemoryPreferenceStore::setInt(std::string_view key, int value) {
    // Naming the alternative fixes the stored type: after setInt, getFloat on the same key answers
    // its default.
    m_values.set(key, PreferenceValue(std::in_place_type<int>, value));
}

void MemoryPreferenceStore::setFloat(std::string_view key, float value) {
    m_values.set(key, PreferenceValue(std::in_place_type<float>, value));
}

void MemoryPreferenceStore::setInts(std::span<const IntWrite> writes) {
    // Writes land in span order, so a key given twice keeps its later value; an empty span changes
    // nothing.
    for (const IntWrite& write : writes)
        setInt(write.key, write.value);
}

bool MemoryPreferenceStore::hasKey(std::string_view key) const {
    return m_values.contains(key);
}

void MemoryPreferenceStore::deleteKey(std::string_view key) {
    m_values.erase(key);
}

void MemoryPreferenceStore::deleteAll() {
    m_values.clear();
}

} // namespace engine
