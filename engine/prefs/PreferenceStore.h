// Persistent map from string keys to ints and floats; every read passes a default.
#pragma once

#include <string_view>

namespace engine {

class PreferenceStore {
public:
    virtual ~PreferenceStore() = default;
    virtual int getInt(std::string_view key, int defaultValue) = 0;
    virtual float getFloat(std::string_view key, float defaultValue) = 0;
    virtual void setInt(std::string_view key, int value) = 0;
    virtual void setFloat(std::string_view key, float value) = 0;
    virtual bool hasKey(std::string_view key) = 0;
    virtual void deleteKey(std::string_view key) = 0;
    virtual void deleteAll() = 0;
    virtual void flush() = 0;
};

} // namespace engine
