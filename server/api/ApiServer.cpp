// ApiServer: routes, CORS, rate limits and the answers of the API (README: "The leaderboard server").
#include "api/ApiServer.h"

#include <algorithm>
#include <chrono>
#include <httplib.h>
#include <iostream>
#include <limits>
#include <nlohmann/json.hpp>

#include "api/PlayerName.h"
#include "api/RequestBodies.h"
#include "auth/Tokens.h"
#include "store/ScoreStore.h"
#include "store/StoreError.h"
#include "verify/VerificationPool.h"

namespace server {

namespace {

using Clock = std::chrono::steady_clock;

/// The replay travels as a JSON string: its escapes and the other fields fit in this much more.
constexpr std::size_t kBodyOverReplay = 64 * 1024;
/// Ended runs a refusal lists.
constexpr std::size_t kRunsNamed = 10;

void answer(httplib::Response& res, int status, const nlohmann::json& body) {
    res.status = status;
    res.set_content(body.dump(), "application/json");
}

// Returns void like the handlers, which lets them refuse and leave in one `return refuse(...)`.
void refuse(httplib::Response& res, int status, const std::string& why) {
    answer(res, status, {{"error", why}});
}

void retryLater(httplib::Response& res, int status, int seconds, const std::string& why) {
    res.set_header("Retry-After", std::to_string(seconds));
    refuse(res, status, why);
}

// The list starts as an explicit array so that an empty page is sent as [] and not as null.
nlohmann::json entries(const BoardPage& page) {
    nlohmann::json list = nlohmann::json::array();
    for (const BoardEntry& e : page.entries)
        list.push_back({{"rank", e.rank}, {"player", e.player}, {"name", e.name}, {"score", e.score}});
    return {{"entries", std::move(list)}, {"total", page.total}};
}

// Names at most kRunsNamed scores: twelve runs give the first ten and then ", ...", which keeps
// the error text short however long the session was.
std::string runsText(const std::vector<std::int64_t>& runs) {
    std::string out;
    for (std::size_t i = 0; i < runs.size() && i < kRunsNamed; ++i)
        out += (i ? ", " : "") + std::to_string(runs[i]);
    if (runs.size() > kRunsNamed) out += ", ...";
    return out;
}

/// Why the played session does not prove `score`, or "".
std::string unproven(const std::vector<std::int64_t>& runs, std::int64_t score) {
    // The claim must equal the score of one ended run exactly, not merely stay below the best.
    // With runs 1200 and 3400, a claim of 3400 is proven and one of 3000 is not.
    if (std::find(runs.begin(), runs.end(), score) != runs.end()) return {};
    if (runs.empty())
        return "no run of this session ended (a run still going when the session ends counts for nothing)";
    return "no run of this session ended with " + std::to_string(score) + "; its runs ended with " +
           runsText(runs);
}

/// The name of the route a request went to, for the metrics' labels (a small fixed set).
std::string routeName(const std::string& path) {
    // Has to come before the prefix loop, where "/v1/players" would match this path as well.
    if (path == "/v1/players/me") return "rename";
    for (const char* prefix : {"/v1/players", "/v1/scores", "/v1/config", "/healthz", "/metrics", "/promo/"})
        if (path.rfind(prefix, 0) == 0) return std::string(prefix).substr(prefix[1] == 'v' ? 4 : 1);
    if (path.rfind("/v1/boards", 0) == 0)
        return path.find("/around/") != std::string::npos ? "around"
               : path.find("/top") != std::string::npos   ? "top"
                                                          : "boards";
    return "other";
}

} // namespace

// The limiters get their rate per second: 20 players an hour become 20/3600, about 0.0056, and 30
// scores a minute become 0.5. `store` and `pool` are not owned, so the caller must keep both until
// serving has ended.
ApiServer::ApiServer(const ApiSettings& options, ScoreStore& store, VerificationPool* pool,
                     std::optional<ConfigDocument> config)
    : m_settings(options), m_store(store), m_pool(pool), m_config(std::move(config)),
      m_boards(options.boards.begin(), options.boards.end()),
      m_origins(options.allowedOrigins.begin(), options.allowedOrigins.end()),
      m_perAddress(options.requestsPerSecond, options.requestsPerSecond * 2),
      m_playersPerAddress(options.playersPerHour / 3600.0, options.playersPerHour),
      m_scoresPerToken(options.scoresPerMinute / 60.0, options.scoresPerMinute),
      m_http(std::make_unique<httplib::Server>()) {
    // Whether m_refused holds a value is what submitScore later asks, so it is filled only when
    // both settings call for it.
    if (!options.refusedDir.empty() && options.keepRefused > 0)
        m_refused.emplace(options.refusedDir, options.keepRefused);
    const int threads = options.threads;
    // httplib calls this when it starts to listen, after the constructor has returned, hence the
    // capture by value; it also deletes the queue it is given.
    m_http->new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
    // Limits the whole body, so it must exceed the replay limit: with 1048576 bytes for the
    // replay, httplib takes bodies up to 1114112. submitScore checks the replay itself against the
    // exact limit.
    m_http->set_payload_max_length(options.maxReplayBytes + kBodyOverReplay);
    m_http->set_read_timeout(10, 0);
    m_http->set_write_timeout(10, 0);
    // An open connection occupies a pool thread even while idle, so the number of requests on it
    // and the seconds between them are both bounded.
    m_http->set_keep_alive_max_count(1000);
    m_http->set_keep_alive_timeout(5);
    // An answer goes out as headers and body in two writes: without this the second waits for the
    // client's delayed acknowledgement (some 40 ms on every request).
    m_http->set_tcp_nodelay(true);
    // Runs before routing and before a body is read, so a request turned away here costs little.
    // Handled means the response is already complete.
    m_http->set_pre_routing_handler([this](const httplib::Request& req, httplib::Response& res) {
        return allowThrough(req, res) ? httplib::Server::HandlerResponse::Unhandled
                                      : httplib::Server::HandlerResponse::Handled;
    });
    m_http->set_exception_handler(
        [this](const httplib::Request& req, httplib::Response& res, std::exception_ptr ep) {
            // The reason stays in the server: a store's message is not the client's business.
            try {
                // Throwing it again is how its type is found. A store failure may pass, so it gets
                // a 503 with a time to retry; anything else is a plain 500.
                std::rethrow_exception(std::move(ep));
            } catch (const StoreError&) {
                retryLater(res, 503, 5, "the store cannot be reached");
            } catch (...) {
                refuse(res, 500, "the server failed");
            }
            // A handler that throws never reaches the counting line in timed(), so the request is
            // counted here, without its duration.
            m_metrics.request(routeName(req.path), res.status, 0);
        });
    if (!options.siteDir.empty()) m_site.emplace(options.siteDir);
    if (!options.promoDir.empty())
        m_http->set_mount_point("/promo", options.promoDir, {{"Cache-Control", "public, max-age=3600"}});
    m_http->set_logger([this](const httplib::Request& req, const httplib::Response& res) {
        // Routes count themselves with their time; static files and refusals before routing here.
        if (routeName(req.path) == "promo/" || res.status == 404 || res.status == 413)
            m_metrics.request(routeName(req.path), res.status, 0);
    });
    // Must follow the filling of m_site, which decides whether the site route is added.
    addRoutes();
}

// Defined here, where httplib.h makes httplib::Server a complete type, which deleting it through
// the unique_ptr requires.
ApiServer::~ApiServer() = default;

void ApiServer::addRoutes() {
    // Wraps a member function so that its status and duration are recorded once it returns. `name`
    // is kept as a bare pointer, so pass string literals only.
    auto timed = [this](const char* name, Handler handler) {
        return [this, name, handler](const httplib::Request& req, httplib::Response& res) {
            const auto start = Clock::now();
            (this->*handler)(req, res);
            m_metrics.request(name, res.status, std::chrono::duration<double>(Clock::now() - start).count());
        };
    };
    // httplib matches a pattern against the whole path, so this does not also catch
    // "/v1/players/me".
    m_http->Post("/v1/players", timed("players", &ApiServer::createPlayer));
    m_http->Post("/v1/players/me", timed("rename", &ApiServer::renamePlayer));
    m_http->Post("/v1/scores", timed("scores", &ApiServer::submitScore));
    m_http->Get("/v1/boards", timed("boards", &ApiServer::listBoards));
    m_http->Get(R"(/v1/boards/([^/]+)/top)", timed("top", &ApiServer::top));
    // The groups become req.matches[1] and [2]: "/v1/boards/main/around/7" gives "main" and "7".
    // Neither can contain a slash.
    m_http->Get(R"(/v1/boards/([^/]+)/around/([^/]+))", timed("around", &ApiServer::around));
    m_http->Get("/v1/config", timed("config", &ApiServer::config));
    m_http->Get("/healthz", timed("healthz", &ApiServer::health));
    m_http->Get("/metrics", timed("metrics", &ApiServer::metricsText));
    // Last: every other address is the page's (a folder or a file of it).
    if (m_site) m_http->Get("/.*", timed("site", &ApiServer::siteFile));
}

// Gives the key for the per-address limits. The header counts only with trustProxy, because
// without a proxy in front a client could pick its own key.
std::string ApiServer::clientAddress(const httplib::Request& req) const {
    if (m_settings.trustProxy && req.has_header("X-Forwarded-For")) {
        // The last entry is the one our proxy wrote; those before it are the client's own word.
        const std::string chain = req.get_header_value("X-Forwarded-For");
        const std::size_t comma = chain.rfind(',');
        std::string last = comma == std::string::npos ? chain : chain.substr(comma + 1);
        // For an entry of spaces alone the search gives npos and the erase empties the text, so
        // the connection's own address is used instead.
        last.erase(0, last.find_first_not_of(' '));
        if (!last.empty()) return last;
    }
    return req.remote_addr;
}

// False means `res` is already the final answer. CORS headers are set before the limiter runs, so
// a listed origin's page can read a 429 as well.
bool ApiServer::allowThrough(const httplib::Request& req, httplib::Response& res) {
    if (req.has_header("Origin")) {
        const std::string origin = req.get_header_value("Origin");
        // The origin is echoed back only when listed. Others still go on to their route, but their
        // browser withholds the answer from the page.
        if (m_origins.count(origin)) {
            res.set_header("Access-Control-Allow-Origin", origin);
            res.set_header("Vary", "Origin");
            // Browsers ask first when a request carries Authorization or a JSON body, so both
            // headers are named; the permission may be reused for 600 seconds, ten minutes.
            if (req.method == "OPTIONS") {
                res.set_header("Access-Control-Allow-Methods", "GET, POST");
                res.set_header("Access-Control-Allow-Headers", "Authorization, Content-Type");
                res.set_header("Access-Control-Max-Age", "600");
            }
        }
        // A preflight ends here for an unlisted origin too, just without the permitting headers,
        // and does not count towards the rate limit. OPTIONS without an Origin goes on like any
        // other request.
        if (req.method == "OPTIONS") {
            res.status = 204;
            return false;
        }
    }
    int retryAfter = 1;
    if (!m_perAddress.allow(clientAddress(req), retryAfter)) {
        // A request refused here does not reach timed(), so the counting is done on the spot.
        m_metrics.rejection("rate_limited");
        m_metrics.request(routeName(req.path), 429, 0);
        retryLater(res, 429, retryAfter, "too many requests from this address");
        return false;
    }
    return true;
}

void ApiServer::createPlayer(const httplib::Request& req, httplib::Response& res) {
    std::string error;
    const auto name = RequestBodies::playerName(req.body, error);
    if (!name) return refuse(res, 400, error);
    if (std::string problem = PlayerName::problem(*name); !problem.empty()) return refuse(res, 400, problem);
    int retryAfter = 1;
    // Asked after the name checks, so a mistyped name does not use up the address's allowance of
    // new players.
    if (!m_playersPerAddress.allow(clientAddress(req), retryAfter)) {
        m_metrics.rejection("rate_limited");
        return retryLater(res, 429, retryAfter, "too many new players from this address");
    }
    const std::string token = Tokens::make();
    // The store gets only the hash. The token itself goes out in the answer below and nowhere
    // else, so the client has to keep it.
    const Player player = m_store.createPlayer(*name, Tokens::hash(token));
    answer(res, 201, {{"id", player.id}, {"name", player.name}, {"token", token}});
}

// Finds the player behind the Authorization header. When it returns nothing, the 401 is already
// written and the caller just returns. `tokenHash` is also what submitScore limits by.
std::optional<Player> ApiServer::bearer(const httplib::Request& req, httplib::Response& res,
                                        std::string& tokenHash) {
    const auto token = Tokens::fromAuthorization(req.get_header_value("Authorization"));
    tokenHash = token ? Tokens::hash(*token) : std::string();
    // Without a well-formed token the store is not asked at all.
    auto player = token ? m_store.playerByToken(tokenHash) : std::nullopt;
    if (!player) {
        m_metrics.rejection("bad_token");
        // HTTP requires this header on a 401, to name the scheme expected.
        res.set_header("WWW-Authenticate", "Bearer");
        refuse(res, 401,
               token ? "the token is not one this server gave" : "Authorization: Bearer TOKEN is needed");
    }
    return player;
}

void ApiServer::renamePlayer(const httplib::Request& req, httplib::Response& res) {
    std::string tokenHash;
    const auto player = bearer(req, res, tokenHash);
    if (!player) return;
    std::string error;
    const auto name = RequestBodies::playerName(req.body, error);
    if (!name) return refuse(res, 400, error);
    if (std::string problem = PlayerName::problem(*name); !problem.empty()) return refuse(res, 400, problem);
    m_store.renamePlayer(player->id, *name);
    answer(res, 200, {{"id", player->id}, {"name", *name}});
}

// Cheap checks come first: the token, the rate, the body, the board and the size, then the
// verification, and the store last. A score is stored only after everything before it has let it
// through.
void ApiServer::submitScore(const httplib::Request& req, httplib::Response& res) {
    std::string tokenHash;
    const auto player = bearer(req, res, tokenHash);
    if (!player) return;
    int retryAfter = 1;
    // Charged before the body is parsed, so malformed submissions count as well. The key is the
    // token's hash, so changing address gives a player no fresh allowance.
    if (!m_scoresPerToken.allow(tokenHash, retryAfter)) {
        m_metrics.rejection("rate_limited");
        return retryLater(res, 429, retryAfter, "too many submissions from this player");
    }
    std::string error;
    auto submission = RequestBodies::scoreSubmission(req.body, error);
    if (!submission) return refuse(res, 400, error);
    if (!m_boards.count(submission->board)) return refuse(res, 404, "no board " + submission->board);
    // A replay slightly over the limit still fits under the body limit, which leaves 64 KiB for
    // the rest, so the exact check is needed here.
    if (submission->replay.size() > m_settings.maxReplayBytes) {
        m_metrics.rejection("too_large");
        return refuse(res, 413,
                      "the replay is larger than " + std::to_string(m_settings.maxReplayBytes) + " bytes");
    }
    if (m_pool) {
        // Kept aside only when asked to: a copy of up to the replay limit per submission.
        const std::string kept = m_refused ? submission->replay : std::string();
        auto pending = m_pool->submit(std::move(submission->replay));
        m_metrics.queueDepth(static_cast<int>(m_pool->waiting()));
        if (!pending) {
            m_metrics.rejection("queue_full");
            return retryLater(res, 503, 5,
                              "too many submissions are waiting to be verified; send again later");
        }
        // Blocks this HTTP thread until a worker is done, so each submission under way holds one
        // of the server's threads. This is also why the pool must outlive serve().
        const VerifyResult result = pending->get();
        // For a played session the claim is compared with its ended runs; for other outcomes the
        // verifier's own reason is taken. An empty text is what lets the score go on to the store.
        const std::string why = result.outcome == VerifyResult::Outcome::Played
                                    ? unproven(result.endedRuns, submission->score)
                                    : result.reason;
        // A failure says nothing about the score, so it is a 503 to be sent again and not a 422,
        // and the session is not kept as a refused one.
        if (result.outcome == VerifyResult::Outcome::Failed) {
            m_metrics.verification("failed", result.cpuSeconds);
            return retryLater(res, 503, 5, "the verification failed (" + why + "); send again later");
        }
        m_metrics.verification(why.empty() ? "proven" : "refused", result.cpuSeconds);
        if (!why.empty()) {
            if (m_refused) {
                // An empty name means there is no file to point to, so nothing is logged; the
                // client gets the same 422 either way.
                const std::string file = m_refused->keep(kept);
                if (!file.empty())
                    std::cerr << "brickloft-server: refused a session of player " << player->id << " (" << why
                              << "), kept in " << file << "\n";
            }
            return answer(res, 422, {{"verified", false}, {"error", why}});
        }
    }
    // Without a pool the claim arrives here unchecked, and the answer says "verified": false
    // although the score is ranked.
    const Standing standing = m_store.submit(submission->board, *player, submission->score);
    answer(res, 200, {{"verified", m_pool != nullptr}, {"rank", standing.rank}, {"best", standing.best}});
}

void ApiServer::listBoards(const httplib::Request&, httplib::Response& res) {
    // Sent from the settings, which keep the order of the command line; m_boards holds the same
    // ids for lookup.
    answer(res, 200, {{"boards", m_settings.boards}});
}

void ApiServer::top(const httplib::Request& req, httplib::Response& res) {
    const std::string board = req.matches[1];
    if (!m_boards.count(board)) return refuse(res, 404, "no board " + board);
    // httplib gives an empty text for an absent parameter, so 10 is passed as the value to fall
    // back on.
    const auto limit = RequestBodies::queryNumber(req.get_param_value("limit"), 1, 100, 10);
    if (!limit) return refuse(res, 400, "limit is a number from 1 to 100");
    answer(res, 200, entries(m_store.top(board, *limit)));
}

void ApiServer::around(const httplib::Request& req, httplib::Response& res) {
    const std::string board = req.matches[1];
    if (!m_boards.count(board)) return refuse(res, 404, "no board " + board);
    const auto player =
        RequestBodies::queryNumber(req.matches[2].str(), 1, std::numeric_limits<int>::max(), 0);
    // The accepted range starts at 1, so a 0 can only be the fallback passed above. It is answered
    // like an unknown player, as are numbers beyond int.
    if (!player || *player == 0) return refuse(res, 404, "no player " + req.matches[2].str());
    const auto span = RequestBodies::queryNumber(req.get_param_value("span"), 0, 50, 5);
    if (!span) return refuse(res, 400, "span is a number from 0 to 50");
    const auto page = m_store.around(board, *player, *span);
    // A player without a score on this board has no place to show neighbours of, so this is a 404
    // and not an empty list.
    if (!page) return refuse(res, 404, "player " + std::to_string(*player) + " has no score on " + board);
    answer(res, 200, entries(*page));
}

void ApiServer::config(const httplib::Request& req, httplib::Response& res) {
    if (!m_config) return refuse(res, 404, "this server serves no remote configuration");
    res.set_header("ETag", m_config->etag);
    // The copy may be stored but must be checked with the server before each use, which the ETag
    // makes cheap.
    res.set_header("Cache-Control", "no-cache");
    // Compares the text exactly, so a header listing several tags does not match and simply gets
    // the full body.
    if (req.get_header_value("If-None-Match") == m_config->etag) {
        res.status = 304;
        return;
    }
    res.status = 200;
    res.set_content(m_config->body, "application/json");
}

void ApiServer::health(const httplib::Request&, httplib::Response& res) {
    // A false answer gives 503, so a probe can go by the status alone. A StoreError thrown here
    // ends as a 503 too, through the exception handler.
    const bool ok = m_store.healthy();
    answer(res, ok ? 200 : 503, {{"ok", ok}, {"store", m_store.kind()}});
}

void ApiServer::metricsText(const httplib::Request&, httplib::Response& res) {
    if (m_pool) {
        // submitScore sets the depth only when a session comes in, so without this refresh the
        // figure would stay at its last value after the queue had drained.
        m_metrics.queueDepth(static_cast<int>(m_pool->waiting()));
        m_metrics.verifying(m_pool->running());
    }
    res.status = 200;
    res.set_content(m_metrics.text(), "text/plain; version=0.0.4");
}

// m_site is used unchecked because this route is added only when it holds a value.
void ApiServer::siteFile(const httplib::Request& req, httplib::Response& res) {
    const bool gzip = req.get_header_value("Accept-Encoding").find("gzip") != std::string::npos;
    SiteFiles::Answer file = m_site->get(req.path, gzip, req.get_header_value("If-None-Match"));
    if (file.status == 404) return refuse(res, 404, "no such page");
    res.status = file.status;
    res.set_header("ETag", file.etag);
    res.set_header("Cache-Control", "no-cache");
    // The same address can be answered with or without gzip, so a shared cache must keep the two
    // apart; otherwise a client could get bytes it cannot unpack.
    res.set_header("Vary", "Accept-Encoding");
    // An answer such as 304 carries the headers above but no body.
    if (file.status != 200) return;
    if (file.gzip) res.set_header("Content-Encoding", "gzip");
    res.set_content(file.body, file.type); // this cpp-httplib takes the body by const reference
}

// Gives the port actually bound, or -1. Kept apart from serve() so that the caller can report the
// port, or the failure, before it blocks.
int ApiServer::bind(const std::string& host, int port) {
    if (port == 0) return m_http->bind_to_any_port(host);
    return m_http->bind_to_port(host, port) ? port : -1;
}

bool ApiServer::serve() {
    return m_http->listen_after_bind();
}

// Called from the signal-watching thread while serve() blocks the main one, and makes that call
// return.
void ApiServer::stop() {
    m_http->stop();
}

} // namespace server
