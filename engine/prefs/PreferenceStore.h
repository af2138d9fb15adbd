// The preference store: a persistent map from string keys to ints and floats.
#pragma once

#include <span>
#include <string_view>

#include "engine/prefs/PreferenceValue.h"

namespace engine {

/// Every key holds at most one value, an int or a float, and remembers which: a read of the other
/// type answers the default (an int stored under "Volume" is not a float "Volume"), and a write
/// replaces both the value and its type. Reads always pass the value to use when the key is
/// absent. Implementations never throw and never fail a call: trouble with the backing storage is
/// logged and the store carries on in memory.
///
/// Single-threaded: call from the main thread only.
class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;

    /// The int stored under `key`, or `defaultValue` when the key is absent or holds a float.
    virtual int getInt(std::string_view key, int defaultValue) const = 0;
    /// The float stored under `key`, or `defaultValue` when the key is absent or holds an int.
    virtual float getFloat(std::string_view key, float defaultValue) const = 0;

    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;

    /// One int of a write that goes to storage as a whole.
    struct IntWrite {
        std::string_view key;
        int value;
    };
    /// Sets every key of `writes` (in order; a key given twice keeps its last value) as one change:
    /// whenever the process dies, storage holds all of them or none. For values that only make sense
    /// together, such as a price paid and the thing it bought. Memory holds them all on return.
    virtual void setInts(std::span<const IntWrite> writes) = 0;

    /// True when the key holds a value of either type.
    virtual bool hasKey(std::string_view key) const = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;
    /// Every key with its value, sorted by key (a snapshot of the store, e.g. for a replay).
    virtual PreferenceEntries entries() const = 0;

    /// Writes are already on their way to storage when a setter returns; flush makes them durable
    /// against a power loss as well. Cheap, but not meant for every frame.
    virtual void flush() = 0;

protected:
    PreferenceStore() = default;
    PreferenceStore(const PreferenceStore&) = default;
    PreferenceStore& operator=(const PreferenceStore&) = default;
};

} // namespace engine
