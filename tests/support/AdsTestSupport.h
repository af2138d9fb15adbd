// Shared set-up of the ad tests: an in-memory preference store and hand-driven networks.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "core/PlayerPrefs.h"
#include "engine/platform/ads/ManualCachedAds.h"
#include "engine/platform/ads/ManualMobileAds.h"
#include "engine/prefs/PreferenceStore.h"
#include "services/ads/PWChartboostHandler.h"
#include "services/ads/PWGoogleAdsHandler.h"

namespace adstest {

/// In-memory store. The getters exist with and without const so that the class fits the store
/// interface whichever way its readers are qualified (no `override` for that reason).
class MemoryPrefs : public engine::PreferenceStore {
public:
    int getInt(std::string_view key, int defaultValue) const { return find(m_ints, key, defaultValue); }
    int getInt(std::string_view key, int defaultValue) { return find(m_ints, key, defaultValue); }
    float getFloat(std::string_view key, float defaultValue) const {
        return find(m_floats, key, defaultValue);
    }
    float getFloat(std::string_view key, float defaultValue) { return find(m_floats, key, defaultValue); }
    bool hasKey(std::string_view key) const {
        return m_ints.count(std::string(key)) || m_floats.count(std::string(key));
    }
    bool hasKey(std::string_view key) { return std::as_const(*this).hasKey(key); }
    void setInt(std::string_view key, int value) {
        m_floats.erase(std::string(key));
        m_ints[std::string(key)] = value;
    }
    void setFloat(std::string_view key, float value) {
        m_ints.erase(std::string(key));
        m_floats[std::string(key)] = value;
    }
    void deleteKey(std::string_view key) {
        m_ints.erase(std::string(key));
        m_floats.erase(std::string(key));
    }
    void deleteAll() {
        m_ints.clear();
        m_floats.clear();
    }
    void flush() { ++flushes; }
    int flushes = 0;

private:
    template <class M, class V> static V find(const M& map, std::string_view key, V fallback) {
        const auto it = map.find(std::string(key));
        return it == map.end() ? fallback : it->second;
    }
    std::map<std::string, int> m_ints;
    std::map<std::string, float> m_floats;
};

/// Installs a fresh store and fresh hand-driven networks; removes them (and the adapters) after.
class AdsTest : public ::testing::Test {
protected:
    void SetUp() override {
        PlayerPrefs::Install(&prefs);
        PWGoogleAdsHandler::InstallNetwork(&mobile);
        PWChartboostHandler::InstallNetwork(&cached);
    }
    void TearDown() override {
        PWGoogleAdsHandler::InstallNetwork(nullptr);
        PWChartboostHandler::InstallNetwork(nullptr);
        PlayerPrefs::Install(nullptr);
    }

    MemoryPrefs prefs;
    engine::ManualMobileAds mobile;
    engine::ManualCachedAds cached;
};

} // namespace adstest
