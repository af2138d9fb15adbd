// The games service seen from the menus: the leaderboard screen.
#pragma once

namespace PW {

/// A plain object with one lazily made instance. The platform's games service is not wired here
/// yet: opening the leaderboard screen only writes a log line and counts the request.
class PWGPGSHandler {
public:
    static PWGPGSHandler* Instance();

    void ShowLeaderboardUI();
    /// Leaderboard screens asked for since the instance was made.
    int LeaderboardUIRequests() const { return m_nLeaderboardUIRequests; }

private:
    PWGPGSHandler() = default;
    int m_nLeaderboardUIRequests = 0;
};

} // namespace PW
