// A preference store that says when a write has landed: how the browser saves its folder.
#pragma once

#include "engine/prefs/PreferenceStore.h"

#include <functional>
#include <memory>

namespace engine {

/// Passes every call to the store it owns and, after each call that writes (each one a committed
/// transaction in the inner store), calls `written`. Reads never call it.
class NotifyingPreferenceStore final : public PreferenceStore {
public:
    NotifyingPreferenceStore(std::unique_ptr<PreferenceStore> inner, std::function<void()> written);

    int getInt(std::string_view key, int defaultValue) const override;
    float getFloat(std::string_view key, float defaultValue) const override;
    void setInt(std::string_view key, int value) override;
    void setFloat(std::string_view key, float value) override;
    /// One transaction inside, so one call of `written` after it.
    void setInts(std::span<const IntWrite> writes) override;
    bool hasKey(std::string_view key) const override;
    PreferenceEntries entries() const override;
    void deleteKey(std::string_view key) override;
    void deleteAll() override;
    void flush() override;

    PreferenceStore& inner() { return *m_inner; }

private:
    void landed() const;

    std::unique_ptr<PreferenceStore> m_inner;
    std::function<void()> m_written;
};

} // namespace engine
