// The games service seen from the menus: the leaderboard screen.
#pragma once

namespace PW {

/// A plain object with one lazily made instance. Opening the leaderboard screen writes a log line
/// and counts the request; no screen opens.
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
