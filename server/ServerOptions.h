// brickloft-server's command line.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "verify/VerifyResult.h"

namespace server {

struct ServerOptions {
    std::string host = "127.0.0.1";
    int port = 8080;
    std::string dataDir;
    std::string redisHost; ///< empty: the embedded store
    int redisPort = 6379;
    std::string configFile;
    std::string promoDir;
    std::string siteDir;
    std::vector<std::string> allowedOrigins;
    std::vector<std::string> boards;
    int workers = 0;             ///< 0: the cores
    std::size_t keepRefused = 0; ///< refused sessions kept under dataDir/refused; 0: none
    std::size_t queue = 64;
    int threads = 96;
    VerifyLimits limits;
    double scoresPerMinute = 30;
    double requestsPerSecond = 50;
    double playersPerHour = 20;
    bool trustProxy = false;
    bool verify = true;
    bool help = false;

    /// Nothing, with `error`, for a bad command line.
    static std::optional<ServerOptions> parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
    /// "redis://HOST:PORT" into host and port; false when it is not that.
    static bool parseRedisUrl(const std::string& url, std::string& host, int& port);
};

} // namespace server
