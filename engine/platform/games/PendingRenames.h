// Names the player chose that a leaderboard server has not taken yet, kept until it answers.
#pragma once

#include <cstddef>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

/// At most one name per server address (the newest the player chose), in one file of the data
/// folder (mode 0600), written whole and synced before keep() returns, so a crash, even kill -9,
/// keeps the name or never had it. The file is read once on construction; after that only one
/// thread (the games service's file thread) uses it.
class PendingRenames {
public:
    static constexpr const char* kFileName = "server-rename.json";
    static constexpr std::size_t kMaxFileBytes = 64 * 1024;
    /// A kept name longer than this is not one the player chose: it is not read.
    static constexpr std::size_t kMaxNameBytes = 256;

    /// Reads the file (a missing one is no name waiting; an unreadable one too, with a warning).
    explicit PendingRenames(std::filesystem::path file);

    /// The names in a file's text, by server; none for text that is not such a file.
    static std::optional<std::map<std::string, std::string>> parse(std::string_view text);

    /// The name waiting for `server`, if any.
    std::optional<std::string> name(const std::string& server) const;
    /// Keeps `name` as the one waiting for `server` (in place of an older one), or none waiting
    /// when it is empty, and writes the file (removes it once nothing waits). False (with
    /// `error`) when that could not be done.
    bool keep(const std::string& server, const std::optional<std::string>& name, std::string& error);

    const std::filesystem::path& file() const { return m_file; }

private:
    std::filesystem::path m_file;
    std::map<std::string, std::string> m_names;
};

} // namespace engine
