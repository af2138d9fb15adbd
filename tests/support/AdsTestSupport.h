// Shared set-up of the ad tests: an in-memory preference store and hand-driven networks.
#pragma once

#include <gtest/gtest.h>

#include "core/PlayerPrefs.h"
#include "engine/platform/ads/manual/ManualCachedAds.h"
#include "engine/platform/ads/manual/ManualMobileAds.h"
#include "engine/prefs/MemoryPreferenceStore.h"
#include "engine/prefs/PreferenceStore.h"
#include "services/ads/PWChartboostHandler.h"
#include "services/ads/PWGoogleAdsHandler.h"

namespace adstest {

/// The engine's in-memory store, counting flushes (the ad settings must not flush).
class MemoryPrefs : public engine::PreferenceStore {
public:
    int getInt(std::string_view key, int defaultValue) const override {
        return m_store.getInt(key, defaultValue);
    }
    float getFloat(std::string_view key, float defaultValue) const override {
        return m_store.getFloat(key, defaultValue);
    }
    void setInt(std::string_view key, int value) override { m_store.setInt(key, value); }
    void setFloat(std::string_view key, float value) override { m_store.setFloat(key, value); }
    void setInts(std::span<const IntWrite> writes) override { m_store.setInts(writes); }
    bool hasKey(std::string_view key) const override { return m_store.hasKey(key); }
    void deleteKey(std::string_view key) override { m_store.deleteKey(key); }
    void deleteAll() override { m_store.deleteAll(); }
    engine::PreferenceEntries entries() const override { return m_store.entries(); }
    void flush() override { ++flushes; }
    int flushes = 0;

private:
    engine::MemoryPreferenceStore m_store;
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
