// The in-memory key/value table behind every preference store.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/prefs/PreferenceValue.h"

namespace engine {

/// Keys are looked up by string_view without building a std::string, so a read never allocates.
/// Writing an existing key does not allocate either; only a new key does.
class PreferenceMap {
public:
    int getInt(std::string_view key, int defaultValue) const;
    float getFloat(std::string_view key, float defaultValue) const;
    bool contains(std::string_view key) const;
    /// The value under `key`, or nullptr; valid until the map changes.
    const PreferenceValue* find(std::string_view key) const;
    /// Calls `visit(std::string_view key, const PreferenceValue& value)` for every entry.
    template <typename Visit> void forEach(Visit visit) const {
        for (const auto& [key, value] : m_values)
            visit(std::string_view(key), value);
    }

    void set(std::string_view key, PreferenceValue value);
    /// Returns whether the key was present.
    bool erase(std::string_view key);
    void clear() { m_values.clear(); }

    std::size_t size() const { return m_values.size(); }
    /// Every key with its value, sorted by key.
    PreferenceEntries entries() const;

private:
    struct KeyHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view key) const noexcept {
            return std::hash<std::string_view>{}(key);
        }
    };

    std::unordered_map<std::string, PreferenceValue, KeyHash, std::equal_to<>> m_values;
};

} // namespace engine
