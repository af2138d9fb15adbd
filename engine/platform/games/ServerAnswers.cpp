// ServerAnswers: nlohmann-json without exceptions, every field's type checked before it is read.
#include "engine/platform/games/ServerAnswers.h"

#include <limits>
#include <nlohmann/json.hpp>

namespace engine {
namespace {

using nlohmann::json;

// Turns a response body into typed values, or into nothing when a required part is missing or
// malformed. The public readers first pass the body through parse(), which applies the size limit
// before parsing and accepts only a JSON object. They then pull fields through integer() and
// text(), and board() builds its rows with entry(). No reader keeps state between calls.
std::optional<json> parse(std::string_view body) {
    if (body.size() > ServerAnswers::kMaxBytes) return std::nullopt;
    json doc = json::parse(body.begin(), body.end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object()) return std::nullopt;
    return doc;
}

// A missing key, a text or a fraction reads as none. The library stores 17.0 as a floating-point
// number, so it is refused where 17 is taken.
std::optional<std::int64_t> integer(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end()) return std::nullopt;
    if (it->is_number_integer()) return it->get<std::int64_t>();
    if (it->is_number_unsigned() && it->get<std::uint64_t>() <= std::numeric_limits<std::int64_t>::max())
        return static_cast<std::int64_t>(it->get<std::uint64_t>());
    return std::nullopt;
}

std::optional<std::string> text(const json& object, const char* key) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    std::string value = it->get<std::string>();
    // The limit counts bytes, and a longer text is refused, not cut.
    if (value.size() > ServerAnswers::kMaxTextBytes) return std::nullopt;
    return value;
}

std::optional<LeaderboardEntry> entry(const json& e) {
    if (!e.is_object()) return std::nullopt;
    const auto rank = integer(e, "rank");
    const auto player = integer(e, "player");
    const auto name = text(e, "name");
    const auto score = integer(e, "score");
    // The rank is checked while still 64 bits wide, because the cast to int below could change a
    // larger value: 2147483648 is refused here.
    if (!rank || !player || !name || !score || *rank < 1 || *rank > std::numeric_limits<int>::max())
        return std::nullopt;
    LeaderboardEntry out;
    out.rank = static_cast<int>(*rank);
    out.playerId = std::to_string(*player);
    out.displayName = *name;
    out.score = *score;
    return out;
}

} // namespace

std::optional<ServerAnswers::NewPlayer> ServerAnswers::newPlayer(std::string_view body) {
    const auto doc = parse(body);
    if (!doc) return std::nullopt;
    const auto id = integer(*doc, "id");
    auto token = text(*doc, "token");
    // A token goes into a header line: printable ASCII without spaces only.
    if (!id || !token || token->empty()) return std::nullopt;
    // Bytes above 127 fail on either kind of char: negative when it is signed, greater than '~'
    // when it is not.
    for (const char c : *token)
        if (c <= ' ' || c > '~') return std::nullopt;
    return NewPlayer{std::to_string(*id), std::move(*token)};
}

std::optional<ServerAnswers::Board> ServerAnswers::board(std::string_view body) {
    const auto doc = parse(body);
    if (!doc) return std::nullopt;
    const auto entries = doc->find("entries");
    const auto total = integer(*doc, "total");
    // An empty array passes and yields a board without rows, which callers can tell from no board
    // at all.
    if (entries == doc->end() || !entries->is_array() || entries->size() > kMaxEntries || !total ||
        *total < 0)
        return std::nullopt;
    Board board;
    board.total = *total;
    for (const json& e : *entries) {
        auto read = entry(e);
        // One bad row rejects the whole board, so a ranking with a gap is never returned.
        if (!read) return std::nullopt;
        board.entries.push_back(std::move(*read));
    }
    return board;
}

std::string ServerAnswers::error(std::string_view body) {
    const auto doc = parse(body);
    if (!doc) return {};
    // A missing, non-string or overlong error text also ends as "", which why() in
    // ServerGamesService.cpp takes as the cue to use the request's own error.
    return text(*doc, "error").value_or(std::string());
}

} // namespace engine
