// Launch counter, rate-prompt countdown and the locally kept best score.
#pragma once

#include <array>
#include <string>

#include "core/Singleton.h"

class UserStorage : public Singleton<UserStorage> {
public:
    static constexpr const char* RUN_APP = "RunApp";
    static constexpr const char* RATE_GAME = "RATE_GAME";

    enum LEADERBOARD { TOP_SCORE = 0, COUNT = 1 };

    std::array<std::string, COUNT> m_leaderboardNames{};
    std::array<int, COUNT> m_leaderboards{};
    int m_nRunApp = 0;
    int m_nRateRemainning = 10;
    bool m_bRated = false;

    UserStorage();
    UserStorage(const UserStorage&);
    ~UserStorage() override;

    void awake() override;
    void start() override;

    int GetLeaderboard(int n) const;
    /// Keeps the best of the stored and the given score and sends the best to the games service.
    void SubmitLeaderboard(int n, int score);
};
