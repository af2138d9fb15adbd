// The in-memory key/value table behind every preference store.
#include "engine/prefs/PreferenceMap.h"

#include <algorithm>

namespace engine {

// Keeps typed values in a hash table; both getters and contains() look keys up through find(), and
// entries() turns the table into a sorted copy.
const PreferenceValue* PreferenceMap::find(std::string_view key) const {
    auto it = m_values.find(key);
    return it == m_values.end() ? nullptr : &it->second;
}

int PreferenceMap::getInt(std::string_view key, int defaultValue) const {
    const PreferenceValue* value = find(key);
    // get_if gives null for the other type, so a stored 3.0f read as an int answers defaultValue,
    // not 3.
    const int* stored = value ? std::get_if<int>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

float PreferenceMap::getFloat(std::string_view key, float defaultValue) const {
    const PreferenceValue* value = find(key);
    const float* stored = value ? std::get_if<float>(value) : nullptr;
    return stored ? *stored : defaultValue;
}

bool PreferenceMap::contains(std::string_view key) const {
    return find(key) != nullptr;
}

void PreferenceMap::set(std::string_view key, PreferenceValue value) {
    auto it = m_values.find(key);
    // Assigning the whole variant replaces the type too: 2.5f set over the int 3 leaves a float.
    if (it != m_values.end())
        it->second = value;
    else
        m_values.emplace(std::string(key), value);
}

bool PreferenceMap::erase(std::string_view key) {
    auto it = m_values.find(key);
    if (it == m_values.end()) return false;
    m_values.erase(it);
    return true;
}

PreferenceEntries PreferenceMap::entries() const {
    PreferenceEntries out(m_values.begin(), m_values.end());
    // Hash order is arbitrary; keys are unique, so comparing them alone gives one fixed order, by
    // character value ("B" before "a").
    std::sort(out.begin(), out.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    return out;
}

} // namespace engine
