// DesktopGamesService: the calls become tasks on the service thread, completions are raised there.
#include "engine/platform/games/DesktopGamesService.h"

#include <chrono>

#include "engine/runtime/Log.h"

namespace engine {

// Serves sign-in, scores, achievements and the player's name from a leaderboard database on this
// machine. Public calls mostly queue tasks on one service thread; only those tasks call board(),
// so the database is opened and used there without a lock. The mutex covers just the player name
// and the default leaderboard id, which the calling side touches too. Screens go the other way: a
// task gathers the data and posts it to the UI inbox for the presenter.
DesktopGamesService::DesktopGamesService(DesktopGamesSettings settings, GamesScreenPresenter& presenter,
                                         std::shared_ptr<MainThreadInbox> uiThread, Clock& clock)
    : m_settings(std::move(settings)), m_presenter(presenter), m_uiThread(std::move(uiThread)),
      m_thread(clock) {
    m_playerName = m_settings.playerName;
}

DesktopGamesService::~DesktopGamesService() {
    // Queued tasks hold a bare `this`, so the thread must stop before the members they use are
    // destroyed.
    m_thread.stop();
}

void DesktopGamesService::debug(const std::string& line) const {
    if (m_debugLog) Log::info("games: " + line);
}

LocalLeaderboard* DesktopGamesService::board() {
    if (!m_boardTried) {
        // Set before the attempt, so a failed open is not tried again: board() then stays null and
        // the tasks that need it report failure.
        m_boardTried = true;
        m_board = LocalLeaderboard::open(m_settings.database);
    }
    return m_board.get();
}

void DesktopGamesService::initialize(const GamesClientConfig&) {
    m_initialized = true;
    // Opening the file is the first task, so the first sign-in does not pay for it.
    m_thread.post([this] { board(); });
}

void DesktopGamesService::authenticate(Done done) {
    signIn(true, std::move(done));
}

void DesktopGamesService::silentSignIn(Done done) {
    signIn(false, std::move(done));
}

void DesktopGamesService::signIn(bool interactive, Done done) {
    // A zero or negative setting means no delay.
    const TaskThread::Seconds delay(m_settings.signInSeconds > 0 ? m_settings.signInSeconds : 0.0f);
    m_thread.postAfter(delay, [this, interactive, done = std::move(done)] {
        bool ok = false;
        if (LocalLeaderboard* b = board()) {
            // The interactive way stores the player as signed in, preferring a name already in the
            // database to the one in the settings. The silent way only reads that mark, and an
            // unknown player counts as signed out.
            if (interactive)
                ok = b->savePlayer(m_settings.playerId,
                                   b->playerName(m_settings.playerId).value_or(m_settings.playerName), true);
            else
                ok = b->isSignedIn(m_settings.playerId).value_or(false);
        }
        // A failed attempt does not clear the flag, so an earlier sign-in stays in force.
        if (ok) m_authenticated = true;
        debug(std::string(interactive ? "sign-in " : "silent sign-in ") + (ok ? "succeeded" : "failed"));
        if (done) done(ok);
    });
}

void DesktopGamesService::signOut() {
    // Cleared at once, ahead of the stored mark: tasks read the flag when they run, so reports
    // still queued are refused too.
    m_authenticated = false;
    m_thread.post([this] {
        if (LocalLeaderboard* b = board())
            b->savePlayer(m_settings.playerId,
                          b->playerName(m_settings.playerId).value_or(m_settings.playerName), false);
        debug("signed out");
    });
}

void DesktopGamesService::reportScore(const std::string& leaderboardId, std::int64_t score, Done done) {
    m_thread.post([this, leaderboardId, score, done = std::move(done)] {
        LocalLeaderboard* b = board();
        bool ok = b && m_authenticated;
        if (ok) {
            // The leaderboard screen seeds the board as well, so the house scores are asked for
            // whichever comes first.
            b->seedBoard(leaderboardId, m_settings.houseScores);
            ok = b->reportScore(leaderboardId, m_settings.playerId, score);
        }
        debug("score " + std::to_string(score) + " on " + leaderboardId + (ok ? " kept" : " refused"));
        if (done) done(ok);
    });
}

void DesktopGamesService::incrementAchievement(const std::string& achievementId, int steps, Done done) {
    m_thread.post([this, achievementId, steps, done = std::move(done)] {
        LocalLeaderboard* b = board();
        const bool ok =
            b && m_authenticated && b->incrementAchievement(achievementId, m_settings.playerId, steps);
        debug("achievement " + achievementId + " +" + std::to_string(steps) + (ok ? "" : " refused"));
        if (done) done(ok);
    });
}

void DesktopGamesService::setDefaultLeaderboardForUI(const std::string& leaderboardId) {
    std::lock_guard lock(m_mutex);
    m_defaultLeaderboard = leaderboardId;
}

void DesktopGamesService::showLeaderboardUI() {
    std::string id;
    {
        // The id is copied at the time of the call; a later change of the default does not affect
        // a screen already queued.
        std::lock_guard lock(m_mutex);
        id = m_defaultLeaderboard;
    }
    // Queued behind any report still being written, so the screen shows it.
    m_thread.post([this, id] {
        LocalLeaderboard* b = board();
        if (!b || !m_authenticated) {
            Log::warning("games: the leaderboard screen needs a signed-in player");
            return;
        }
        b->seedBoard(id, m_settings.houseScores);
        auto view =
            std::make_shared<LeaderboardView>(b->view(id, m_settings.playerId, m_settings.screenRows));
        // The UI task holds the presenter and a shared snapshot but not `this`, so it can still
        // run after the service is gone, provided the presenter lives.
        GamesScreenPresenter* presenter = &m_presenter;
        m_uiThread->post([presenter, view] { presenter->showLeaderboard(*view); });
    });
}

void DesktopGamesService::changePlayerName(Done done) {
    std::string current;
    {
        std::lock_guard lock(m_mutex);
        current = m_playerName;
    }
    // The lock is released before asking, because the answer takes the same mutex and a presenter
    // that answers at once would deadlock.
    m_presenter.askName(current, [this, done](std::optional<std::string> name) {
        if (!name) {
            // No name means no change; `done` runs on whichever thread brought the answer, not on
            // the service thread.
            if (done) done(false);
            return;
        }
        {
            std::lock_guard lock(m_mutex);
            // Updated before the database write, so the next prompt offers the new name even if
            // that write fails.
            m_playerName = *name;
        }
        m_thread.post([this, name = *name, done] {
            LocalLeaderboard* b = board();
            const bool ok = b && b->renamePlayer(m_settings.playerId, name, m_authenticated);
            debug(ok ? "renamed the player" : "could not rename the player");
            if (done) done(ok);
        });
    });
}

void DesktopGamesService::showAchievementsUI() {
    // This platform has no achievements screen; the steps are kept for a later one.
    Log::info("games: no achievements screen on this platform");
}

} // namespace engine
