// PWGPGSHandler: the leaderboard request, which writes a log line and counts it.
#include "services/PWGPGSHandler.h"

#include "engine/runtime/Log.h"

namespace PW {

PWGPGSHandler* PWGPGSHandler::Instance() {
    static PWGPGSHandler instance;
    return &instance;
}

void PWGPGSHandler::ShowLeaderboardUI() {
    ++m_nLeaderboardUIRequests;
    engine::Log::info("ShowLeaderboardUI");
}

} // namespace PW
