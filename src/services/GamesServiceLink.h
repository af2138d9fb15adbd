// The games-service calls the rest of the game makes; the service handler implements them.
#pragma once

#include <string>

namespace PW {

class GamesServiceLink {
public:
    virtual ~GamesServiceLink() = default;
    /// The leaderboard the service's leaderboard screen opens on.
    virtual void SetDefaultLeaderboardForUI(const std::string& leaderboardId) = 0;
    virtual void TrySilentSignIn() = 0;
    virtual void SubmitLeaderboard(const std::string& leaderboardId, int score) = 0;

    /// The installed link (not owned), else the games-service handler.
    static GamesServiceLink& Current();
    static void Install(GamesServiceLink* link);
};

} // namespace PW
