// The game's access to the preference store installed at start-up (defaults when none is).
#pragma once

#include <initializer_list>
#include <string>
#include <string_view>

#include "engine/prefs/PreferenceStore.h"

class PlayerPrefs {
public:
    static int GetInt(std::string_view key, int defaultValue = 0);
    /// An int that counts something the player earned (coins, a best score, launches): never
    /// negative. A negative stored value (a damaged or edited file) reads as 0, and the player is
    /// told once per key.
    static int GetCount(std::string_view key);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    /// Ints that belong together (coins spent and what they bought): stored all or none, whenever
    /// the game is stopped.
    static void SetInts(std::initializer_list<engine::PreferenceStore::IntWrite> writes);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void Save();

    /// Installs the store (not owned); nullptr leaves every read at its default and drops writes.
    static void Install(engine::PreferenceStore* store);
    static engine::PreferenceStore* Installed();
};
