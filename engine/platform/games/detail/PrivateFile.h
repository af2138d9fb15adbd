// Files only the player may read (a token, queued scores), written so a crash never tears them.
#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

namespace engine::games_detail {

/// Writes `text` to a temporary file beside `file` (mode 0600), syncs it, renames it over `file`
/// and syncs the folder: after a crash, even kill -9, the file holds the old or the new text whole.
bool writePrivateFile(const std::filesystem::path& file, std::string_view text, std::string& error);
/// The whole file, or none (absent, unreadable or larger than `maxBytes`).
std::optional<std::string> readFile(const std::filesystem::path& file, std::size_t maxBytes);

} // namespace engine::games_detail
