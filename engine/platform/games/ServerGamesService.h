// The games service on the game's own leaderboard server (brickloft-server): a shared board whose
// every score is proven by the session that reached it.
#pragma once

#include <atomic>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/net/WebRequest.h"
#include "engine/platform/games/GamesScreenPresenter.h"
#include "engine/platform/games/GamesService.h"
#include "engine/platform/games/PendingRenames.h"
#include "engine/platform/games/ServerIdentity.h"
#include "engine/platform/games/SubmissionQueue.h"
#include "engine/runtime/Clock.h"
#include "engine/runtime/FrameSystem.h"
#include "engine/runtime/MainThreadInbox.h"
#include "engine/runtime/RealClock.h"
#include "engine/runtime/TaskThread.h"

namespace engine {

class PreferenceStore;
class WebRequests;

struct ServerGamesSettings {
    /// The server's address, e.g. "http://127.0.0.1:8080" (a trailing '/' is dropped).
    std::string server;
    /// The player's record (ServerIdentity::kFileName) and the queue (SubmissionQueue::kFolderName).
    std::filesystem::path dataDir;
    int screenRows = 10;
    /// Entries shown above and below a player who is not in the top rows.
    int aroundSpan = 1;
    /// Seconds before a send that failed (no connection, the server busy) is tried again; doubled
    /// after each failure up to maxRetrySeconds.
    double retrySeconds = 15.0;
    double maxRetrySeconds = 600.0;
    /// A session being replayed: nothing is sent or queued, the board waits as loading.
    bool sendNothing = false;
    /// The game's stored values (not owned): whether the player has chosen a name is kept there
    /// (kNamedKey), so a replay of the session opens the name page exactly when the player saw it.
    PreferenceStore* prefs = nullptr;
};

/// Main thread only (it runs on the web requests, which are), apart from its own file thread:
/// files are written off the frame, requests go through the web-request layer. The player is
/// signed in from the start; the first time they open the board the name page asks for the name
/// it shows, and the server hears of the player (POST /v1/players) as soon as there is a name and
/// it can be reached; the id and token it gives are kept in the data folder (never logged).
///
/// A reported score that is better than any the server has answered for or that waits is a new
/// best of this session: the session's replay up to the end of that frame is asked for, the
/// score and replay are queued on disk and sent (POST /v1/scores). What cannot be sent (no
/// connection, the server busy) waits on disk and is sent again later in the launch, or at the
/// next launch. A score the server does not verify (422) is dropped with a log line and never
/// sent again. A new name from the settings bar is the player's at once and waits on disk the
/// same way until the server takes it (POST /v1/players/me); a name it refuses (400) is dropped.
/// Add it to the loop as a frame system (it times its retries there).
class ServerGamesService : public GamesService, public FrameSystem {
public:
    /// 1 once the player has chosen a name on the name page.
    static constexpr const char* kNamedKey = "PlayerNamed";

    /// Hands the session's replay (up to the end of the current frame) to its argument, at the
    /// next frame boundary; none when the session cannot be had (too long to keep).
    using SessionReplay = std::function<void(std::function<void(std::optional<std::string>)>)>;

    /// Not owned: `web`, `presenter` and `clock` outlive the service; `mainThread` is drained on
    /// the main thread once per frame.
    ServerGamesService(ServerGamesSettings settings, WebRequests& web, GamesScreenPresenter& presenter,
                       SessionReplay sessionReplay, std::shared_ptr<MainThreadInbox> mainThread,
                       Clock& clock = RealClock::shared());
    ~ServerGamesService() override;

    void initialize(const GamesClientConfig& config) override;
    void setDebugLog(bool enabled) override { m_debugLog = enabled; }
    void activate() override {}

    /// Always: a score is taken and queued before the player has a name.
    bool isAuthenticated() const override { return true; }
    void authenticate(Done done) override;
    void silentSignIn(Done done) override;
    void signOut() override {}

    void reportScore(const std::string& leaderboardId, std::int64_t score, Done done) override;
    void incrementAchievement(const std::string& achievementId, int steps, Done done) override;

    void setDefaultLeaderboardForUI(const std::string& leaderboardId) override { m_board = leaderboardId; }
    void showLeaderboardUI() override;
    void showAchievementsUI() override;

    bool hasPlayerNames() const override { return true; }
    void changePlayerName(Done done) override;

    void beginFrame() override;

    /// The player's record on this server as it stands (the name the server has for them).
    const ServerPlayer& player() const { return m_player; }
    /// The name the player sees as theirs: a new one waiting to be sent, else the record's.
    const std::string& playerName() const { return m_pendingName ? *m_pendingName : m_player.name; }
    const std::string& server() const { return m_settings.server; }
    /// Nothing queued in memory, being written or being sent (tests wait on it).
    bool idle() const;

private:
    void loadQueue();
    void sendNext();
    void answered(const QueuedScore& entry, const WebResponse& response);
    bool registerAgainOnce(const WebResponse& response);
    void keepRename(std::optional<std::string> name);
    void sendRename();
    void renamed(const std::string& name, const WebResponse& response);
    void showOwnName(LeaderboardView& view) const;
    void retryLater();
    void keepPlayer();
    void whenRegistered(std::function<void(bool)> then);
    void registered(const WebResponse& response);
    void askForName(std::function<void()> then);
    bool named() const;
    void showBoard();
    void fetchBoard();
    void boardFetched();
    void showOffline();
    void debug(const std::string& line) const;
    std::string url(const std::string& path) const;
    std::vector<std::pair<std::string, std::string>> authorization() const;
    std::int64_t settled(const std::string& board) const;

    ServerGamesSettings m_settings;
    WebRequests& m_web;
    GamesScreenPresenter& m_presenter;
    SessionReplay m_sessionReplay;
    std::shared_ptr<MainThreadInbox> m_mainThread;
    Clock& m_clock;
    ServerIdentity m_identity;
    ServerPlayer m_player;
    std::string m_board;
    bool m_debugLog = false;
    bool m_reregistered = false; ///< a refused token was replaced once this launch

    // Registration.
    WebRequest m_registration;
    WebRequest m_rename;
    std::vector<std::function<void(bool)>> m_whenRegistered;

    // A new name the server has not taken yet, and whether it is on disk (it is sent from then).
    std::optional<std::string> m_pendingName;
    bool m_pendingKept = false;

    // Sending: the queue as last read, the best queued per board, the request in flight.
    std::vector<QueuedScore> m_waiting;
    std::map<std::string, std::int64_t> m_queuedBest;
    bool m_sending = false;
    bool m_readAgain = false; ///< a score was queued while a round was being sent
    int m_writing = 0;        ///< queue files being written or read on the file thread
    WebRequest m_submission;
    double m_retryAt = -1.0;
    double m_retryDelay = 0.0;

    // The leaderboard screen.
    WebRequest m_topRequest;
    WebRequest m_aroundRequest;
    bool m_boardWanted = false;
    bool m_boardShown = false;  ///< the board was opened this launch
    bool m_refreshOnly = false; ///< the board being fetched refreshes an open screen only

    /// Last: stops (dropping what waits) before anything above goes away.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
    SubmissionQueue m_queue;  ///< file thread only
    PendingRenames m_renames; ///< file thread only (read on construction)
    TaskThread m_files;
};

} // namespace engine
