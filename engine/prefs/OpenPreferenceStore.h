// The one way the game opens its preferences: a file when possible, memory when not.
#pragma once

#include "engine/prefs/PreferenceStore.h"

#include <filesystem>
#include <memory>

namespace engine {

/// Never fails and never returns null: a SqlitePreferenceStore on `file` (recovering a damaged
/// file as it describes), or, when no file can be used, a MemoryPreferenceStore with a warning:
/// play goes on with the defaults and this session's changes are not saved.
std::unique_ptr<PreferenceStore> openPreferenceStore(const std::filesystem::path& file);

} // namespace engine
