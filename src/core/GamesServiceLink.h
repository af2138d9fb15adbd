// The games-service calls the rest of the game makes; the service handler (services/) implements them.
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

    /// The installed link (not owned), else the default link, else a quiet one that does nothing.
    static GamesServiceLink& Current();
    static void Install(GamesServiceLink* link);
    /// Where Current() goes while no link is installed: the game points it at its games-service
    /// handler (services/ builds on core/, so core/ cannot name it); nullptr for the quiet link.
    static void SetDefault(GamesServiceLink& (*defaultLink)());
};

} // namespace PW
