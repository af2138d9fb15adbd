// PendingRenames: one JSON object of server address to name, written whole on every change.
#include "engine/platform/games/PendingRenames.h"

#include <nlohmann/json.hpp>

#include "engine/platform/games/detail/PrivateFile.h"
#include "engine/runtime/Log.h"

namespace engine {

using nlohmann::json;

// Keeps a map of server to name in memory, filled from disk once, at construction. Later lookups
// read only the map, while a change edits the map first and then rewrites or removes the whole
// file. A failed write therefore leaves the change in memory, and name() still returns it. A file
// that cannot be read or parsed leaves the map empty, and the next successful keep() replaces or
// removes it.
PendingRenames::PendingRenames(std::filesystem::path file) : m_file(std::move(file)) {
    std::error_code ec;
    if (!std::filesystem::exists(m_file, ec)) return;
    const auto text = games_detail::readFile(m_file, kMaxFileBytes);
    auto names = text ? parse(*text) : std::nullopt;
    if (!names) {
        Log::warning("games: " + m_file.string() + " cannot be read; a new name waiting in it is lost");
        return;
    }
    m_names = std::move(*names);
}

std::optional<std::map<std::string, std::string>> PendingRenames::parse(std::string_view text) {
    const json doc = json::parse(text, nullptr, false);
    // Malformed text parses to a discarded value, which is not an object either, so this check
    // covers both cases.
    if (!doc.is_object()) return std::nullopt;
    const auto renames = doc.find("renames");
    if (renames == doc.end() || !renames->is_object()) return std::nullopt;
    std::map<std::string, std::string> names;
    // A bad entry is skipped alone and the others still load: a 256-byte name is kept, a 257-byte
    // one dropped.
    for (const auto& [server, name] : renames->items())
        if (!server.empty() && name.is_string() && !name.get_ref<const std::string&>().empty() &&
            name.get_ref<const std::string&>().size() <= kMaxNameBytes)
            names[server] = name.get<std::string>();
    return names;
}

std::optional<std::string> PendingRenames::name(const std::string& server) const {
    const auto it = m_names.find(server);
    if (it == m_names.end()) return std::nullopt;
    return it->second;
}

bool PendingRenames::keep(const std::string& server, const std::optional<std::string>& name,
                          std::string& error) {
    if (name && !name->empty())
        m_names[server] = *name;
    else
        m_names.erase(server);
    if (m_names.empty()) {
        // Nothing waits: no file. One left behind by a crash only sends the same name again.
        std::error_code ec;
        // Removing a file that does not exist sets no error, so clearing an already empty map
        // succeeds.
        std::filesystem::remove(m_file, ec);
        if (ec) error = ec.message();
        return !ec;
    }
    json renames = json::object();
    for (const auto& [address, n] : m_names)
        renames[address] = n;
    const json doc = {{"renames", renames}};
    // With the replace handler, invalid UTF-8 in a name becomes a replacement character; the
    // default handler would throw.
    return games_detail::writePrivateFile(m_file, doc.dump(1, '\t', false, json::error_handler_t::replace),
                                          error);
}

} // namespace engine
