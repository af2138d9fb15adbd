// A preference store that lives only as long as the object: the test double, and the fallback
// when no file can be used.
#pragma once

#include "engine/prefs/PreferenceMap.h"
#include "engine/prefs/PreferenceStore.h"

namespace engine {

class MemoryPreferenceStore final : public PreferenceStore {
public:
    int getInt(std::string_view key, int defaultValue) const override;
    float getFloat(std::string_view key, float defaultValue) const override;
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    void setInts(std::span<const IntWrite> writes) override;
    bool hasKey(std::string_view key) const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    PreferenceEntries entries() const override { return m_values.entries(); }
    void flush() override {}

private:
    PreferenceMap m_values;
};

} // namespace engine
