// RedisScoreStore: each call a round trip or two of pipelined commands.
#include "store/RedisScoreStore.h"

#include <charconv>
#include <cstdio>

#include "store/StoreError.h"

namespace server {

namespace {

// Maps players, tokens and boards onto Redis keys. A board is a sorted set of negated scores, so
// Redis's ascending order puts the best first, and a hash beside it holds the names by the same
// member text. Each method leases one connection for its whole call. submit and seed write a
// board; top and around choose a span of places and leave the reading to range, which turns scores
// positive again.
std::string playerKey(PlayerId id) {
    return "bl:player:" + std::to_string(id);
}

std::string tokenKey(const std::string& hash) {
    return "bl:token:" + hash;
}

// The whole text must be a number: "12a" and an empty text both throw, so a damaged entry is not
// read as 12 or 0.
std::int64_t integerOf(const std::string& text) {
    std::int64_t v = 0;
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size())
        throw StoreError("Redis holds a bad number: " + text);
    return v;
}

/// A sorted set's score as Redis writes it (our scores are whole numbers).
std::int64_t scoreOf(const std::string& text) {
    // "-37.0" and "-37" both give -37.
    const std::size_t dot = text.find('.');
    return integerOf(dot == std::string::npos ? text : text.substr(0, dot));
}

} // namespace

RedisScoreStore::RedisScoreStore(const std::string& host, int port, std::vector<std::string> boards)
    : m_pool(host, port), m_boards(std::move(boards)) {
    // Connecting and pinging here makes an unreachable Redis fail at construction and not at the
    // first request.
    auto c = m_pool.lease();
    c->command({"PING"});
}

std::string RedisScoreStore::member(PlayerId id) {
    char buf[24];
    // Redis orders equal scores by the bytes of the member, so the zeros put id 9 before id 10;
    // unpadded, "10" would come before "9". integerOf reads the padded text back as the same id.
    std::snprintf(buf, sizeof buf, "%012lld", static_cast<long long>(id));
    return buf;
}

Player RedisScoreStore::createPlayer(const std::string& name, const std::string& tokenHash) {
    auto c = m_pool.lease();
    // INCR is atomic, so two players created at once get different ids.
    const PlayerId id = c->command({"INCR", "bl:players:next"}).integer;
    // The player before the token that finds them: a token never leads to nobody.
    c->command({"HSET", playerKey(id), "name", name, "token", tokenHash});
    c->command({"SET", tokenKey(tokenHash), std::to_string(id)});
    return {id, name};
}

std::optional<Player> RedisScoreStore::playerByToken(const std::string& tokenHash) {
    auto c = m_pool.lease();
    const RedisReply id = c->command({"GET", tokenKey(tokenHash)});
    if (id.nil()) return std::nullopt;
    const RedisReply name = c->command({"HGET", playerKey(integerOf(id.text)), "name"});
    if (name.nil()) return std::nullopt;
    return Player{integerOf(id.text), name.text};
}

void RedisScoreStore::renamePlayer(PlayerId player, const std::string& name) {
    auto c = m_pool.lease();
    c->command({"HSET", playerKey(player), "name", name});
    // Every board's entry, whether the player has a score there yet or not: a first score that
    // comes later finds it and leaves it.
    std::vector<std::vector<std::string>> boards;
    for (const std::string& board : m_boards)
        boards.push_back({"HSET", namesKey(board), member(player), name});
    if (!boards.empty()) c->pipeline(boards);
}

Standing RedisScoreStore::submit(const std::string& board, const Player& player, std::int64_t score) {
    auto c = m_pool.lease();
    const std::string key = boardKey(board);
    const std::string who = member(player.id);
    // LT on minus the score: the held best only ever rises, in one atomic command. The name goes
    // beside the board (same shard) so that a page of it reads every name in one command; one
    // already there is a rename's or the same, and stays.
    const auto replies = c->pipeline({{"HSETNX", namesKey(board), who, player.name},
                                      {"ZADD", key, "LT", std::to_string(-score), who},
                                      {"ZSCORE", key, who},
                                      {"ZRANK", key, who}});
    // Redis counts ranks from 0. If 50 is held and 40 is submitted, -40 is not less than -50 and
    // the entry stays; the answer is then 50, and a ZRANK of 6 is place 7.
    return {-scoreOf(replies[2].text), replies[3].integer + 1};
}

BoardPage RedisScoreStore::range(RedisConnection& c, const std::string& board, std::int64_t first,
                                 std::int64_t last) {
    const std::string key = boardKey(board);
    const auto replies = c.pipeline(
        {{"ZRANGE", key, std::to_string(first), std::to_string(last), "WITHSCORES"}, {"ZCARD", key}});
    BoardPage page;
    page.total = replies[1].integer;
    const auto& flat = replies[0].elements;
    std::vector<std::string> names{"HMGET", namesKey(board)};
    // Members and scores alternate in the flat reply. With first = 10, the member at i = 4 is the
    // third entry and gets place 10 + 2 + 1 = 13.
    for (std::size_t i = 0; i + 1 < flat.size(); i += 2) {
        const PlayerId id = integerOf(flat[i].text);
        page.entries.push_back(
            {first + static_cast<std::int64_t>(i / 2) + 1, id, "", -scoreOf(flat[i + 1].text)});
        names.push_back(flat[i].text);
    }
    // HMGET without any field is an error, so an empty span ends here, with the total already set.
    if (page.entries.empty()) return page;
    const RedisReply found = c.command(names);
    // HMGET answers in the order asked, so the indexes match. A member without a name gives a Nil
    // reply, and its name stays empty.
    for (std::size_t i = 0; i < found.elements.size() && i < page.entries.size(); ++i)
        page.entries[i].name = found.elements[i].text;
    return page;
}

BoardPage RedisScoreStore::top(const std::string& board, int limit) {
    auto c = m_pool.lease();
    // ZRANGE includes its last index, so a limit of 10 asks for 0 to 9.
    return range(*c, board, 0, limit - 1);
}

std::optional<BoardPage> RedisScoreStore::around(const std::string& board, PlayerId player, int span) {
    auto c = m_pool.lease();
    const RedisReply rank = c->command({"ZRANK", boardKey(board), member(player)});
    if (rank.nil()) return std::nullopt;
    // A negative index would count from the end of the board, hence the floor at 0. Rank 3 with a
    // span of 5 reads 0 to 8; Redis cuts off an end beyond the last entry.
    return range(*c, board, std::max<std::int64_t>(0, rank.integer - span), rank.integer + span);
}

bool RedisScoreStore::healthy() {
    try {
        auto c = m_pool.lease();
        return c->command({"PING"}).text == "PONG";
    } catch (const StoreError&) {
        return false;
    }
}

std::vector<PlayerId>
RedisScoreStore::seed(const std::string& board,
                      const std::vector<std::tuple<std::string, std::string, std::int64_t>>& players) {
    auto c = m_pool.lease();
    const std::int64_t n = static_cast<std::int64_t>(players.size());
    // Reserves all the ids in one atomic step. If the counter stood at 100 and n is 3, last is 103
    // and the ids are 101, 102 and 103.
    const PlayerId last = c->command({"INCRBY", "bl:players:next", std::to_string(n)}).integer;
    std::vector<PlayerId> ids;
    std::vector<std::vector<std::string>> batch;
    for (std::int64_t i = 0; i < n; ++i) {
        const auto& [name, hash, score] = players[static_cast<std::size_t>(i)];
        const PlayerId id = last - n + 1 + i;
        ids.push_back(id);
        batch.push_back({"HSET", playerKey(id), "name", name, "token", hash});
        batch.push_back({"SET", tokenKey(hash), std::to_string(id)});
        // A negative score creates the player and token without an entry on the board.
        if (score >= 0) {
            batch.push_back({"HSET", namesKey(board), member(id), name});
            batch.push_back({"ZADD", boardKey(board), "LT", std::to_string(-score), member(id)});
        }
        // Bounds the commands and replies held at once. The test comes after a whole player, so
        // one player's commands are not split between batches.
        if (batch.size() >= 3000) {
            c->pipeline(batch);
            batch.clear();
        }
    }
    if (!batch.empty()) c->pipeline(batch);
    return ids;
}

} // namespace server
