// The HTTP front: the API's routes on cpp-httplib, the limits every request passes first.
#pragma once

#include <memory>
#include <optional>
#include <set>
#include <string>

#include "api/ApiSettings.h"
#include "api/ConfigDocument.h"
#include "api/Metrics.h"
#include "api/RateLimiter.h"
#include "api/RefusedSessions.h"
#include "api/SiteFiles.h"
#include "store/ScoreStore.h"

namespace httplib {
class Server;
struct Request;
struct Response;
} // namespace httplib

namespace server {

class VerificationPool;

/// Its threads parse requests, read the store and wait; replays are played on the verification
/// pool's processes, never here. Not owned: the store and the pool outlive it.
class ApiServer {
public:
    /// `pool` is null when scores are ranked unverified (--no-verify).
    ApiServer(const ApiSettings& settings, ScoreStore& store, VerificationPool* pool,
              std::optional<ConfigDocument> config);
    ~ApiServer();
    ApiServer(const ApiServer&) = delete;
    ApiServer& operator=(const ApiServer&) = delete;

    /// Binds the listening socket; the port (the one picked, for port 0), or -1.
    int bind(const std::string& host, int port);
    /// Serves until stop(); in-flight requests are answered before it returns.
    bool serve();
    /// From any thread (the signal watcher's).
    void stop();

    Metrics& metrics() { return m_metrics; }

private:
    using Handler = void (ApiServer::*)(const httplib::Request&, httplib::Response&);
    void addRoutes();
    bool allowThrough(const httplib::Request& req, httplib::Response& res);
    std::string clientAddress(const httplib::Request& req) const;

    void createPlayer(const httplib::Request& req, httplib::Response& res);
    void renamePlayer(const httplib::Request& req, httplib::Response& res);
    void submitScore(const httplib::Request& req, httplib::Response& res);
    /// The player the request's Bearer token names; none (and a 401 answered) otherwise.
    std::optional<Player> bearer(const httplib::Request& req, httplib::Response& res, std::string& tokenHash);
    void listBoards(const httplib::Request& req, httplib::Response& res);
    void top(const httplib::Request& req, httplib::Response& res);
    void around(const httplib::Request& req, httplib::Response& res);
    void config(const httplib::Request& req, httplib::Response& res);
    void health(const httplib::Request& req, httplib::Response& res);
    void metricsText(const httplib::Request& req, httplib::Response& res);
    void siteFile(const httplib::Request& req, httplib::Response& res);

    ApiSettings m_settings;
    ScoreStore& m_store;
    VerificationPool* m_pool;
    std::optional<ConfigDocument> m_config;
    std::optional<SiteFiles> m_site;
    std::optional<RefusedSessions> m_refused;
    std::set<std::string, std::less<>> m_boards;
    std::set<std::string, std::less<>> m_origins;
    Metrics m_metrics;
    RateLimiter m_perAddress;
    RateLimiter m_playersPerAddress;
    RateLimiter m_scoresPerToken;
    std::unique_ptr<httplib::Server> m_http;
};

} // namespace server
