// The one way the game opens its preferences: a file when possible, memory when not.
#pragma once

#include "engine/prefs/MergeRule.h"
#include "engine/prefs/PreferenceStore.h"

#include <filesystem>
#include <memory>

namespace engine {

/// Never fails and never returns null: a SqlitePreferenceStore on `file` (recovering a damaged
/// file, or waiting in memory for a file it cannot write now, as it describes), or, when no file
/// can ever be used there, a MemoryPreferenceStore with a warning: play goes on with the defaults
/// and this session's changes are not saved. Every warning reaches the player.
/// `rules` say how each key's changes are merged into the file when saving had to wait.
std::unique_ptr<PreferenceStore> openPreferenceStore(const std::filesystem::path& file,
                                                     MergeRules rules = nullptr);

} // namespace engine
