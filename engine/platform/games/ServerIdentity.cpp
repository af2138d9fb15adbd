// ServerIdentity: the records as one JSON document, read once, written whole on every change.
#include "engine/platform/games/ServerIdentity.h"

#include <nlohmann/json.hpp>

#include "engine/platform/games/detail/PrivateFile.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {

using nlohmann::json;

// Turns the player records into one JSON document and back. The constructor fills a map keyed by
// server address, lookups answer from that map without touching the disk, and a save updates the
// map and then rewrites the whole file from it. Fields that are missing or of the wrong type are
// read as empty.
std::string textOf(const json& object, const char* key) {
    const auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

} // namespace

ServerIdentity::ServerIdentity(std::filesystem::path file) : m_file(std::move(file)) {
    std::error_code ec;
    if (!std::filesystem::exists(m_file, ec)) return;
    const auto text = games_detail::readFile(m_file, kMaxFileBytes);
    // With exceptions off, malformed text parses to a discarded value, which is no object, so
    // unreadable, oversized and broken files all end in the warning below.
    const json doc = text ? json::parse(*text, nullptr, false) : json();
    if (!doc.is_object() || !doc.contains("players") || !doc["players"].is_array()) {
        Log::warning("games: " + m_file.string() +
                     " cannot be read; the leaderboard server will see a new player");
        return;
    }
    for (const json& p : doc["players"]) {
        if (!p.is_object()) continue;
        ServerPlayer player;
        player.name = textOf(p, "name");
        player.id = textOf(p, "id");
        player.token = textOf(p, "token");
        if (const auto s = p.find("settled"); s != p.end() && s->is_object())
            for (const auto& [board, score] : s->items())
                if (score.is_number_integer()) player.settled[board] = score.get<std::int64_t>();
        const std::string server = textOf(p, "server");
        // A record without an address could never be looked up, so it is dropped; of two with the
        // same address the later one wins.
        if (!server.empty()) m_players[server] = std::move(player);
    }
}

ServerPlayer ServerIdentity::player(const std::string& server) const {
    const auto it = m_players.find(server);
    return it == m_players.end() ? ServerPlayer{} : it->second;
}

std::string ServerIdentity::anyName() const {
    for (const auto& [server, p] : m_players)
        if (!p.name.empty()) return p.name;
    return {};
}

bool ServerIdentity::save(const std::string& server, const ServerPlayer& player) {
    // The map changes before the write, so player() returns the new record for this run even when
    // save returns false.
    m_players[server] = player;
    json players = json::array();
    for (const auto& [address, p] : m_players) {
        json settled = json::object();
        for (const auto& [board, score] : p.settled)
            settled[board] = score;
        players.push_back(
            {{"server", address}, {"name", p.name}, {"id", p.id}, {"token", p.token}, {"settled", settled}});
    }
    std::string error;
    const json doc = {{"players", players}};
    // The replace handler turns invalid UTF-8, as a name might hold, into U+FFFD, where the
    // default would throw.
    if (games_detail::writePrivateFile(m_file, doc.dump(1, '\t', false, json::error_handler_t::replace),
                                       error))
        return true;
    Log::warning("games: cannot write " + m_file.string() + " (" + error + ")");
    return false;
}

} // namespace engine
