// What the HTTP front is told at start: boards, pages allowed in, limits.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace server {

struct ApiSettings {
    std::vector<std::string> boards;
    std::vector<std::string> allowedOrigins; ///< pages whose scripts may call the API (CORS)
    std::string promoDir;                    ///< served below /promo/; empty: nothing there
    std::string siteDir;                     ///< the web page, served at /; empty: none
    std::string refusedDir;                  ///< where refused sessions are kept; empty: nowhere
    std::size_t keepRefused = 0;             ///< how many of the newest are kept there
    int threads = 96;
    std::size_t maxReplayBytes = 4u << 20;
    double scoresPerMinute = 30;   ///< per token
    double requestsPerSecond = 50; ///< per address
    double playersPerHour = 20;    ///< per address
    bool trustProxy = false;       ///< the address is the proxy's last X-Forwarded-For entry
};

} // namespace server
