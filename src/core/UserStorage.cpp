// UserStorage: counts the launch and forwards the stored best to the games service.
#include "core/UserStorage.h"

#include "core/GamesServiceLink.h"
#include "core/PlayerPrefs.h"
#include "core/PrefKeys.h"
#include "engine/math/Saturating.h"

UserStorage::UserStorage() = default;
UserStorage::UserStorage(const UserStorage&) = default;
UserStorage::~UserStorage() = default;

void UserStorage::awake() {
    m_nRateRemainning = 10;
    m_nRunApp = 0;
}

void UserStorage::start() {
    // The name serves both as the PlayerPrefs key and as the board id, so it must be set before
    // the reads below and before any SubmitLeaderboard call.
    m_leaderboardNames[TOP_SCORE] = Info::GamesServices::LEADERBOARD_TOP_SCORE;
    m_leaderboards[TOP_SCORE] = PlayerPrefs::GetCount(m_leaderboardNames[TOP_SCORE]);
    m_nRunApp = PlayerPrefs::GetCount(RUN_APP);

    PW::GamesServiceLink& games = PW::GamesServiceLink::Current();
    games.SetDefaultLeaderboardForUI(m_leaderboardNames[TOP_SCORE]);
    // Tests the count before this launch is added: the first launch reads 0 and skips the silent
    // sign-in, the second reads 1 and tries it.
    if (m_nRunApp > 0) games.TrySilentSignIn();
    games.SubmitLeaderboard(m_leaderboardNames[TOP_SCORE], m_leaderboards[TOP_SCORE]);

    m_nRunApp = engine::saturatingAdd(m_nRunApp, 1);
    PlayerPrefs::SetInt(RUN_APP, m_nRunApp);
    m_bRated = PlayerPrefs::GetInt(RATE_GAME, 0) == 1;
}

int UserStorage::GetLeaderboard(int n) const {
    return n >= 0 && n < COUNT ? m_leaderboards[static_cast<std::size_t>(n)] : 0;
}

void UserStorage::SubmitLeaderboard(int n, int score) {
    if (n < 0 || n >= COUNT) return;
    const auto i = static_cast<std::size_t>(n);
    // Only a strictly higher score is written, but the best is sent either way: with 50 kept, a
    // score of 30 changes nothing and 50 is submitted again.
    if (m_leaderboards[i] < score) {
        m_leaderboards[i] = score;
        PlayerPrefs::SetInt(m_leaderboardNames[i], score);
    }
    PW::GamesServiceLink::Current().SubmitLeaderboard(m_leaderboardNames[i], m_leaderboards[i]);
}
