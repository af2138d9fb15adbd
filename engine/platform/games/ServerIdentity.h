// Who the player is on each leaderboard server: their name, the id and token it gave, what it holds.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

namespace engine {

/// One player record per server address, kept in one file of the data folder (mode 0600; the
/// token is a secret and is never logged). A token is only ever sent to the server that gave it:
/// another address finds no record and registers afresh.
struct ServerPlayer {
    std::string name;  ///< chosen on the name page; empty until then
    std::string id;    ///< the server's player id; empty until registered
    std::string token; ///< empty until registered
    /// Per board: the best score the server has answered for (verified, or refused for good), so
    /// the same best is never sent twice.
    std::map<std::string, std::int64_t> settled;

    bool registered() const { return !id.empty() && !token.empty(); }
};

class ServerIdentity {
public:
    static constexpr const char* kFileName = "server-player.json";
    static constexpr std::size_t kMaxFileBytes = 1024 * 1024;

    /// Reads the file (a missing or unreadable one is an empty record set, with a warning for the
    /// latter).
    explicit ServerIdentity(std::filesystem::path file);

    /// The record of `server` (an empty one when there is none yet).
    ServerPlayer player(const std::string& server) const;
    /// The name of any record (one name goes to every server), or "".
    std::string anyName() const;
    /// Stores the record of `server` and writes the file; false (with a warning) when it could not.
    bool save(const std::string& server, const ServerPlayer& player);

    const std::filesystem::path& file() const { return m_file; }

private:
    std::filesystem::path m_file;
    std::map<std::string, ServerPlayer> m_players;
};

} // namespace engine
