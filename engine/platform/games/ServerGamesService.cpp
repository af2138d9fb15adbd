// ServerGamesService: registration, the queue of proven scores, and the shared board's screen.
#include "engine/platform/games/ServerGamesService.h"

#include <algorithm>
#include <limits>
#include <nlohmann/json.hpp>
#include <random>
#include <utility>

#include "engine/net/WebRequests.h"
#include "engine/platform/games/PlayerNameRules.h"
#include "engine/platform/games/ServerAnswers.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {

using nlohmann::json;

constexpr float kConnectSeconds = 5.0f;
constexpr float kQuickSeconds = 10.0f;
/// A verification replays the whole session on the server: a long one takes a while.
constexpr float kSubmitSeconds = 60.0f;

std::string trimmed(std::string server) {
    while (!server.empty() && server.back() == '/')
        server.pop_back();
    return server;
}

/// Path segments are digits and the board's letters only; anything else is escaped.
std::string escapeSegment(const std::string& text) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (const unsigned char c : text) {
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
            c == '_') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

WebRequestOptions request(std::string url, float totalSeconds) {
    WebRequestOptions o;
    o.url = std::move(url);
    o.connectTimeoutSeconds = kConnectSeconds;
    o.totalTimeoutSeconds = totalSeconds;
    o.maxBytes = ServerAnswers::kMaxBytes;
    o.maxRedirects = 0; // the token goes to this address and nowhere else
    return o;
}

WebRequestOptions post(std::string url, std::string body, float totalSeconds) {
    WebRequestOptions o = request(std::move(url), totalSeconds);
    o.method = WebRequestOptions::Method::Post;
    o.body = std::move(body);
    o.headers.emplace_back("Content-Type", "application/json");
    return o;
}

std::string why(const WebResponse& r) {
    const std::string reason = ServerAnswers::error(r.text());
    return reason.empty() ? r.error : reason;
}

} // namespace

ServerGamesService::ServerGamesService(ServerGamesSettings settings, WebRequests& web,
                                       GamesScreenPresenter& presenter, SessionReplay sessionReplay,
                                       std::shared_ptr<MainThreadInbox> mainThread, Clock& clock)
    : m_settings(std::move(settings)), m_web(web), m_presenter(presenter),
      m_sessionReplay(std::move(sessionReplay)), m_mainThread(std::move(mainThread)), m_clock(clock),
      m_identity(m_settings.dataDir / ServerIdentity::kFileName),
      m_queue(m_settings.dataDir / SubmissionQueue::kFolderName),
      m_renames(m_settings.dataDir / PendingRenames::kFileName), m_files(clock) {
    m_settings.server = trimmed(m_settings.server);
    m_player = m_identity.player(m_settings.server);
    // One name for every server the player plays on.
    if (m_player.name.empty()) m_player.name = m_identity.anyName();
    if (!named()) {
        m_player.name.clear();
    } else if (m_player.name.empty()) {
        std::random_device entropy; // the record is gone but the choice was made: a fresh default
        m_player.name = PlayerNameRules::suggestion(entropy());
    }
    // A new name an earlier launch could not send is the player's until the server answers for it.
    const std::optional<std::string> pending = m_renames.name(m_settings.server);
    if (pending && named() && *pending != m_player.name) {
        m_pendingName = pending;
        m_pendingKept = true;
    } else if (pending) {
        keepRename(std::nullopt); // nothing left to send
    }
}

bool ServerGamesService::named() const {
    return m_settings.prefs && m_settings.prefs->getInt(kNamedKey, 0) == 1;
}

ServerGamesService::~ServerGamesService() {
    m_files.stop();
}

void ServerGamesService::debug(const std::string& line) const {
    if (m_debugLog) Log::info("games: " + line);
}

std::string ServerGamesService::url(const std::string& path) const {
    return m_settings.server + path;
}

std::vector<std::pair<std::string, std::string>> ServerGamesService::authorization() const {
    return {{"Authorization", "Bearer " + m_player.token}};
}

std::int64_t ServerGamesService::settled(const std::string& board) const {
    const auto it = m_player.settled.find(board);
    return it == m_player.settled.end() ? std::numeric_limits<std::int64_t>::min() : it->second;
}

bool ServerGamesService::idle() const {
    return !m_sending && m_writing == 0 && m_waiting.empty() && !m_registration.valid() &&
           m_files.pending() == 0;
}

void ServerGamesService::initialize(const GamesClientConfig&) {
    // Whatever an earlier launch could not send goes out now (once there is someone to send it as).
    loadQueue();
}

void ServerGamesService::keepPlayer() {
    // Written off the frame; the file thread writes records in the order they were made.
    const ServerPlayer copy = m_player;
    const std::string server = m_settings.server;
    if (m_settings.sendNothing) return; // a replay's player is the replay's, in memory
    m_files.post([this, server, copy] { m_identity.save(server, copy); });
}

// --- signing in: a name, then the server's id and token ----------------------------------------

void ServerGamesService::authenticate(Done done) {
    // Scores are taken (and proven) before the player has a name: they wait for one on disk.
    if (done) done(true);
}

void ServerGamesService::silentSignIn(Done done) {
    if (done) done(true);
}

void ServerGamesService::askForName(std::function<void()> then) {
    std::random_device entropy; // not the game's random source: play stays as it is
    const std::weak_ptr<bool> alive = m_alive;
    m_presenter.askName(PlayerNameRules::suggestion(entropy()),
                        [this, alive, then = std::move(then)](std::optional<std::string> name) {
                            if (!alive.lock()) return;
                            const bool chosen = name && PlayerNameRules::problem(*name).empty();
                            if (chosen) {
                                m_player.name = *name;
                                if (m_settings.prefs) m_settings.prefs->setInt(kNamedKey, 1);
                                keepPlayer();
                                loadQueue(); // what waited for a name goes now
                            }
                            debug(chosen ? "the player chose a name" : "no name chosen");
                            then();
                        });
}

void ServerGamesService::changePlayerName(Done done) {
    const std::weak_ptr<bool> alive = m_alive;
    std::random_device entropy;
    const std::string current = playerName().empty() ? PlayerNameRules::suggestion(entropy()) : playerName();
    m_presenter.askName(current, [this, alive, done](std::optional<std::string> name) {
        if (!alive.lock()) return;
        const bool changed = name && PlayerNameRules::problem(*name).empty() && *name != playerName();
        if (changed) {
            if (m_settings.prefs) m_settings.prefs->setInt(kNamedKey, 1);
            if (m_player.name.empty()) {
                // The first name: the server hears of it when the player registers.
                m_player.name = *name;
                keepPlayer();
                loadQueue(); // what waited for a name goes now
            } else {
                // The server keeps the name with the player's scores: it learns of the new one
                // now, or once it can be reached (back to the one it has, nothing to send).
                keepRename(*name == m_player.name ? std::nullopt : name);
            }
        }
        if (done) done(changed);
    });
}

void ServerGamesService::keepRename(std::optional<std::string> name) {
    m_pendingName = std::move(name);
    m_pendingKept = false;
    if (m_settings.sendNothing) return; // a replay's name stays in memory
    ++m_writing;
    const std::weak_ptr<bool> alive = m_alive;
    const std::string server = m_settings.server;
    const std::optional<std::string> pending = m_pendingName;
    m_files.post([this, alive, server, pending] {
        std::string error;
        if (!m_renames.keep(server, pending, error))
            Log::warning("games: the player's new name cannot be kept for a later launch (" + error + ")");
        m_mainThread->post([this, alive, pending] {
            if (!alive.lock()) return;
            --m_writing;
            if (!pending || m_pendingName != pending) return; // nothing to send, or a newer name is
            // It goes in this launch even where the file could not be written.
            m_pendingKept = true;
            if (m_sending)
                m_readAgain = true;
            else
                loadQueue();
        });
    });
}

void ServerGamesService::sendRename() {
    whenRegistered([this](bool ok) {
        if (!ok) {
            retryLater();
            return;
        }
        if (!m_pendingName) { // changed back while the player registered
            sendNext();
            return;
        }
        const std::string name = *m_pendingName;
        debug("sending the player's new name");
        WebRequestOptions o =
            post(url("/v1/players/me"),
                 json({{"name", name}}).dump(-1, ' ', false, json::error_handler_t::replace), kQuickSeconds);
        o.headers.push_back(authorization().front());
        m_rename = m_web.get(o, [this, name](const WebResponse& r) { renamed(name, r); });
    });
}

void ServerGamesService::renamed(const std::string& name, const WebResponse& r) {
    m_rename = WebRequest();
    if (registerAgainOnce(r)) return;
    if (r.ok()) {
        Log::info("games: the leaderboard server shows the player's new name");
        m_player.name = name;
        keepPlayer();
    } else if (r.status == 400) {
        Log::warning("games: the leaderboard server refused the name \"" + name + "\" (" + why(r) +
                     "); the player keeps the name \"" + m_player.name + "\" and it is not sent again");
    } else {
        Log::info("games: the player's new name waits to be sent (" + why(r) + ")");
        retryLater();
        return;
    }
    m_retryDelay = 0.0;
    if (m_pendingName == name) keepRename(std::nullopt);
    sendNext();
}

void ServerGamesService::whenRegistered(std::function<void(bool)> then) {
    if (m_player.registered()) {
        then(true);
        return;
    }
    if (m_settings.sendNothing || m_player.name.empty()) {
        then(false);
        return;
    }
    m_whenRegistered.push_back(std::move(then));
    if (m_registration.valid()) return;
    debug("registering with " + m_settings.server);
    m_registration =
        m_web.get(post(url("/v1/players"), json({{"name", m_player.name}}).dump(), kQuickSeconds),
                  [this](const WebResponse& r) { registered(r); });
}

void ServerGamesService::registered(const WebResponse& response) {
    std::optional<ServerAnswers::NewPlayer> player;
    if (response.ok() && response.status == 201) player = ServerAnswers::newPlayer(response.text());
    if (player) {
        m_player.id = player->id;
        m_player.token = player->token;
        keepPlayer();
        debug("registered as player " + m_player.id);
    } else {
        Log::warning("games: the leaderboard server at " + m_settings.server +
                     " could not register the player (" +
                     (response.ok() ? std::string("an answer it could not read") : why(response)) + ")");
    }
    // Finished before the waiting work runs: it may start a request of its own.
    WebRequest done = std::move(m_registration);
    m_registration = WebRequest();
    std::vector<std::function<void(bool)>> waiting = std::move(m_whenRegistered);
    m_whenRegistered.clear();
    for (auto& then : waiting)
        then(static_cast<bool>(player));
}

// --- scores: queued on disk, sent one at a time ------------------------------------------------

void ServerGamesService::reportScore(const std::string& leaderboardId, std::int64_t score, Done done) {
    // The stored best is reported again at every launch: only a better one is news.
    const auto queued = m_queuedBest.find(leaderboardId);
    const bool known = score <= 0 || score <= settled(leaderboardId) ||
                       (queued != m_queuedBest.end() && score <= queued->second);
    if (done) done(true);
    if (known || m_settings.sendNothing || !m_sessionReplay) return;
    m_queuedBest[leaderboardId] = score;
    ++m_writing;
    const std::weak_ptr<bool> alive = m_alive;
    m_sessionReplay([this, alive, leaderboardId, score](std::optional<std::string> replay) {
        if (!alive.lock()) return;
        if (!replay) {
            --m_writing;
            Log::warning("games: the session is too long to prove the score " + std::to_string(score) +
                         "; it is not sent");
            return;
        }
        auto entry = std::make_shared<QueuedScore>();
        entry->server = m_settings.server;
        entry->board = leaderboardId;
        entry->score = score;
        entry->replay = std::move(*replay);
        m_files.post([this, alive, entry] {
            std::string error;
            const bool kept = m_queue.add(*entry, error);
            if (!kept)
                Log::warning("games: the score " + std::to_string(entry->score) + " cannot be queued (" +
                             error + ")");
            m_mainThread->post([this, alive, entry, kept] {
                if (!alive.lock()) return;
                --m_writing;
                if (kept) {
                    debug("queued the score " + std::to_string(entry->score));
                    // The folder is read again once the round in flight is over: this one is in it.
                    if (m_sending)
                        m_readAgain = true;
                    else
                        loadQueue();
                }
            });
        });
    });
}

void ServerGamesService::loadQueue() {
    if (m_sending || m_settings.sendNothing) return;
    m_sending = true;
    ++m_writing;
    const std::weak_ptr<bool> alive = m_alive;
    const std::string server = m_settings.server;
    m_files.post([this, alive, server] {
        auto waiting = std::make_shared<std::vector<QueuedScore>>(m_queue.waiting(server));
        m_mainThread->post([this, alive, waiting] {
            if (!alive.lock()) return;
            --m_writing;
            m_waiting = std::move(*waiting);
            for (const QueuedScore& q : m_waiting)
                m_queuedBest[q.board] = std::max(m_queuedBest[q.board], q.score);
            sendNext();
        });
    });
}

void ServerGamesService::sendNext() {
    while (!m_waiting.empty() && m_waiting.front().score <= settled(m_waiting.front().board)) {
        const QueuedScore beaten = std::move(m_waiting.front());
        m_waiting.erase(m_waiting.begin());
        m_files.post([this, beaten] { m_queue.remove(beaten); });
    }
    // The new name first: the scores that follow show under it.
    if (m_pendingName && m_pendingKept) {
        sendRename();
        return;
    }
    if (m_waiting.empty()) {
        m_sending = false;
        if (std::exchange(m_readAgain, false)) loadQueue();
        return;
    }
    whenRegistered([this](bool ok) {
        if (!ok) {
            retryLater();
            return;
        }
        const QueuedScore& entry = m_waiting.front();
        debug("sending the score " + std::to_string(entry.score));
        WebRequestOptions o =
            post(url("/v1/scores"),
                 json({{"board", entry.board}, {"score", entry.score}, {"replay", entry.replay}})
                     .dump(-1, ' ', false, json::error_handler_t::replace),
                 kSubmitSeconds);
        o.headers.push_back(authorization().front());
        m_submission = m_web.get(o, [this](const WebResponse& r) {
            const QueuedScore entry = m_waiting.front();
            answered(entry, r);
        });
    });
}

void ServerGamesService::answered(const QueuedScore& entry, const WebResponse& r) {
    m_submission = WebRequest();
    const long status = r.status;
    const std::string score = std::to_string(entry.score);
    const bool final = r.ok() || status == 400 || status == 404 || status == 413 || status == 422;
    if (registerAgainOnce(r)) return;
    if (!final) {
        Log::info("games: the score " + score + " waits to be sent (" + why(r) + ")");
        retryLater();
        return;
    }
    if (r.ok()) {
        Log::info("games: the score " + score + " is verified on the leaderboard server");
        // A board on screen shows the new place.
        if (m_boardShown && !m_boardWanted) {
            m_refreshOnly = true;
            fetchBoard();
        }
    } else if (status == 422)
        Log::warning("games: the leaderboard server did not verify the score " + score + " (" + why(r) +
                     "); it is not sent again");
    else
        Log::warning("games: the leaderboard server refused the score " + score + " (HTTP " +
                     std::to_string(status) + ": " + why(r) + "); it is not sent again");
    m_player.settled[entry.board] = std::max(settled(entry.board), entry.score);
    keepPlayer();
    m_retryDelay = 0.0;
    m_waiting.erase(m_waiting.begin());
    m_files.post([this, entry] { m_queue.remove(entry); });
    sendNext();
}

bool ServerGamesService::registerAgainOnce(const WebResponse& r) {
    if (r.status != 401 || m_reregistered) return false;
    // The server does not know the token (its store was reset): the player registers again, with
    // the name it had, and what was being sent goes again.
    m_reregistered = true;
    Log::warning("games: the leaderboard server refused the player's token; registering again");
    m_player.id.clear();
    m_player.token.clear();
    sendNext();
    return true;
}

void ServerGamesService::retryLater() {
    m_sending = false;
    m_readAgain = false; // the retry reads the folder anyway
    m_waiting.clear();
    m_retryDelay = std::clamp(m_retryDelay * 2.0, m_settings.retrySeconds, m_settings.maxRetrySeconds);
    m_retryAt = m_clock.now() + m_retryDelay;
}

void ServerGamesService::beginFrame() {
    if (m_retryAt < 0.0 || m_clock.now() < m_retryAt) return;
    m_retryAt = -1.0;
    loadQueue();
}

void ServerGamesService::incrementAchievement(const std::string&, int, Done done) {
    // The server keeps no achievements.
    if (done) done(false);
}

void ServerGamesService::showAchievementsUI() {
    Log::info("games: the leaderboard server has no achievements screen");
}

// --- the leaderboard screen -------------------------------------------------------------------

void ServerGamesService::showLeaderboardUI() {
    // The first time the shared board is opened the player chooses the name it shows.
    if (m_player.name.empty()) {
        askForName([this] { showBoard(); });
        return;
    }
    showBoard();
}

void ServerGamesService::showBoard() {
    LeaderboardView loading;
    loading.status = LeaderboardView::Status::Loading;
    loading.online = true;
    loading.leaderboardId = m_board;
    m_presenter.showLeaderboard(loading);
    m_boardWanted = true;
    m_boardShown = true;
    m_refreshOnly = false;
    if (m_settings.sendNothing) return; // a replay's board stays on its way
    if (m_player.name.empty()) {
        fetchBoard(); // no name, no place on it: the board only
        return;
    }
    whenRegistered([this](bool ok) {
        if (!ok) {
            showOffline();
            return;
        }
        fetchBoard();
    });
}

void ServerGamesService::fetchBoard() {
    m_boardWanted = true;
    const std::string board = "/v1/boards/" + escapeSegment(m_board);
    m_topRequest =
        m_web.get(request(url(board + "/top?limit=" + std::to_string(m_settings.screenRows)), kQuickSeconds),
                  [this](const WebResponse&) { boardFetched(); });
    if (!m_player.registered()) return;
    m_aroundRequest = m_web.get(request(url(board + "/around/" + escapeSegment(m_player.id) +
                                            "?span=" + std::to_string(m_settings.aroundSpan)),
                                        kQuickSeconds),
                                [this](const WebResponse&) { boardFetched(); });
}

void ServerGamesService::boardFetched() {
    if (!m_topRequest.isDone() || (m_aroundRequest.valid() && !m_aroundRequest.isDone()) || !m_boardWanted)
        return;
    m_boardWanted = false;
    const WebResponse& topAnswer = m_topRequest.response();
    const WebResponse& aroundAnswer = m_aroundRequest.response();
    const auto top = topAnswer.ok() ? ServerAnswers::board(topAnswer.text()) : std::nullopt;
    // No score on the board yet is a 404: the player is simply not on it (nor is one not registered).
    const bool unplaced = aroundAnswer.status == 404 || !m_aroundRequest.valid();
    const auto around = aroundAnswer.ok() ? ServerAnswers::board(aroundAnswer.text()) : std::nullopt;
    if (!top || (!around && !unplaced)) {
        debug("the board could not be had (" + why(top ? aroundAnswer : topAnswer) + ")");
        if (std::exchange(m_refreshOnly, false)) return; // the board on screen stays
        showOffline();
        return;
    }
    LeaderboardView view;
    view.online = true;
    view.leaderboardId = m_board;
    view.top = top->entries;
    view.total = std::max(top->total, around ? around->total : 0);
    if (around) {
        for (const LeaderboardEntry& e : around->entries)
            if (e.playerId == m_player.id) view.player = e;
        const bool inTop = std::any_of(view.top.begin(), view.top.end(),
                                       [&](const LeaderboardEntry& e) { return e.playerId == m_player.id; });
        if (view.player && !inTop) view.around = around->entries;
    }
    showOwnName(view);
    view.onlyIfShown = std::exchange(m_refreshOnly, false);
    m_topRequest = WebRequest();
    m_aroundRequest = WebRequest();
    m_presenter.showLeaderboard(view);
    // The server answers again: whatever waits may go now.
    if (m_retryAt >= 0.0) {
        m_retryAt = -1.0;
        loadQueue();
    }
}

void ServerGamesService::showOwnName(LeaderboardView& view) const {
    // A new name not sent yet is already the player's on their own row.
    if (!m_pendingName) return;
    auto own = [this](LeaderboardEntry& e) {
        if (e.playerId == m_player.id) e.displayName = *m_pendingName;
    };
    std::for_each(view.top.begin(), view.top.end(), own);
    std::for_each(view.around.begin(), view.around.end(), own);
    if (view.player) own(*view.player);
}

void ServerGamesService::showOffline() {
    m_boardWanted = false;
    m_topRequest = WebRequest();
    m_aroundRequest = WebRequest();
    LeaderboardView offline;
    offline.status = LeaderboardView::Status::Offline;
    offline.online = true;
    offline.leaderboardId = m_board;
    m_presenter.showLeaderboard(offline);
}

} // namespace engine
