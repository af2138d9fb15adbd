// OnlineServices: which backend stands for which platform service (desktop or browser), and their
// settings.
#include "OnlineServices.h"

#include "engine/host/EngineLoop.h"
#include "engine/net/UrlScheme.h"
#include "engine/net/WebRequestSystem.h"
#include "engine/platform/ClipboardShareSheet.h"
#include "engine/platform/ListedInstalledApps.h"
#include "engine/platform/MemoryClipboard.h"
#include "engine/platform/RecordingUrlOpener.h"
#include "engine/platform/SdlClipboard.h"
#include "engine/platform/appservices/DesktopAppServicesCore.h"
#include "engine/platform/appservices/DesktopRemoteConfig.h"
#include "engine/platform/appservices/JsonLinesAnalytics.h"
#include "engine/platform/appservices/LocalInvites.h"
#include "engine/platform/appservices/LocalMessaging.h"
#include "engine/platform/games/DesktopGamesService.h"
#include "engine/platform/games/ServerGamesService.h"
#include "engine/runtime/InboxPump.h"
#include "ui/pages/LeaderboardPageRelay.h"
#include "ui/pages/ShareConfirmation.h"

// Where the platform differs: a browser page fetches, opens tabs and asks the browser whether it
// is online; the desktop has curl, xdg-open and its network interfaces.
#if defined(__EMSCRIPTEN__)
#include "engine/platform/web/FetchWebRequests.h"
#include "engine/platform/web/WebReachability.h"
#include "engine/platform/web/WebUrlOpener.h"
namespace platform {
using WebRequests = engine::FetchWebRequests;
using UrlOpener = engine::WebUrlOpener;
using Reachability = engine::WebReachability;
} // namespace platform
#else
#include "engine/net/CurlWebRequests.h"
#include "engine/platform/DesktopReachability.h"
#include "engine/platform/XdgUrlOpener.h"
namespace platform {
using WebRequests = engine::CurlWebRequests;
using UrlOpener = engine::XdgUrlOpener;
using Reachability = engine::DesktopReachability;
} // namespace platform
#endif

namespace {

/// The board a new player finds, like an arcade cabinet's table: something to climb.
engine::DesktopGamesSettings gamesSettings(const std::filesystem::path& dataDir) {
    engine::DesktopGamesSettings s;
    s.database = dataDir / "games.sqlite3";
    s.houseScores = {{"PEXWOOD", 60}, {"BRICKS", 45}, {"LOFTY", 35}, {"TOWER", 25},
                     {"STACKER", 18}, {"TAPPER", 12}, {"BLOCKY", 7}, {"ROOKIE", 3}};
    return s;
}

engine::ServerGamesSettings serverSettings(const CommandLine& options, const std::filesystem::path& dataDir,
                                           const OnlineServices::Session& session) {
    engine::ServerGamesSettings s;
    s.server = options.server;
    s.dataDir = dataDir;
    s.sendNothing = session.replaying;
    s.prefs = session.prefs;
    return s;
}

// The settings for the remote config that Parts builds. File addresses are allowed only when the
// given address itself has the "file" scheme; with an https address allowFile stays false.
engine::DesktopRemoteConfigSettings remoteSettings(const CommandLine& options) {
    engine::DesktopRemoteConfigSettings s;
    s.url = options.remoteConfig;
    // Named on the command line by the player: a local file is what they meant.
    s.allowFile = engine::UrlScheme::of(options.remoteConfig) == "file";
    return s;
}

/// A headless run (a bot, a test, a benchmark) has nobody to show a browser to and starts no
/// program: what it would open is only written down. A window gets the platform's opener.
std::unique_ptr<engine::UrlOpener> ownOpener(const CommandLine& options, const GameBackends& given) {
    if (given.urlOpener) return nullptr;
    if (options.headless) return std::make_unique<engine::RecordingUrlOpener>();
    return std::make_unique<platform::UrlOpener>();
}

} // namespace

struct OnlineServices::Parts {
    engine::InboxPump pump;
    std::unique_ptr<platform::WebRequests> ownWeb;
    /// The platform's (or the given) service, unrecorded.
    engine::WebRequests* platformWeb;
    std::unique_ptr<engine::WebRequests> sessionWeb;
    engine::WebRequests* web;
    engine::WebRequestSystem webSystem;
    LeaderboardPageRelay leaderboardScreen;
    std::unique_ptr<engine::DesktopGamesService> ownGames;
    std::unique_ptr<engine::ServerGamesService> serverGames;
    engine::GamesService* games;
    engine::DesktopAppServicesCore core;
    engine::DesktopRemoteConfig remote;
    engine::JsonLinesAnalytics analytics;
    std::unique_ptr<engine::Clipboard> ownClipboard;
    engine::Clipboard* clipboard;
    engine::ClipboardShareSheet sheet;
    engine::LocalInvites invites;
    engine::LocalMessaging messaging;
    std::unique_ptr<engine::UrlOpener> ownUrls;
    engine::UrlOpener* urls;
    platform::Reachability reachability;
    engine::ListedInstalledApps installedApps;

    Parts(const CommandLine& options, const std::filesystem::path& dataDir, bool windowed,
          const GameBackends& given, const SessionWeb& makeSessionWeb, engine::Clock& clock,
          const Session& session)
        : ownWeb(given.webRequests ? nullptr : std::make_unique<platform::WebRequests>()),
          platformWeb(given.webRequests ? given.webRequests : ownWeb.get()),
          sessionWeb(makeSessionWeb ? makeSessionWeb(*platformWeb) : nullptr),
          web(sessionWeb          ? sessionWeb.get()
              : given.webRequests ? given.webRequests
                                  : ownWeb.get()),
          webSystem(*web),
          ownGames(given.games || !options.server.empty()
                       ? nullptr
                       : std::make_unique<engine::DesktopGamesService>(
                             gamesSettings(dataDir), leaderboardScreen, pump.inbox(), clock)),
          serverGames(given.games || options.server.empty()
                          ? nullptr
                          // Not through the session's recording: the server's answers change
                          // nothing in play (a replay sends nothing and shows no board), and one
                          // of them is the player's token, which no replay may hold. Nor do they
                          // take a place in the numbering of the requests a replay answers.
                          : std::make_unique<engine::ServerGamesService>(
                                serverSettings(options, dataDir, session), *platformWeb, leaderboardScreen,
                                session.replay, pump.inbox(), clock)),
          games(given.games   ? given.games
                : serverGames ? static_cast<engine::GamesService*>(serverGames.get())
                              : ownGames.get()),
          core(dataDir, clock), remote(web, remoteSettings(options)), analytics(dataDir / "analytics.jsonl"),
          ownClipboard(given.clipboard ? nullptr
                       : windowed      ? std::unique_ptr<engine::Clipboard>(new engine::SdlClipboard())
                                       : std::unique_ptr<engine::Clipboard>(new engine::MemoryClipboard())),
          clipboard(given.clipboard ? given.clipboard : ownClipboard.get()),
          sheet(*clipboard, [](const std::string& line) { ShareConfirmation::Show(line); }),
          invites(sheet, {}, clock), messaging(clock), ownUrls(ownOpener(options, given)),
          urls(given.urlOpener ? given.urlOpener : ownUrls.get()), installedApps(options.installedApps) {}
};

OnlineServices::OnlineServices(const CommandLine& options, const std::filesystem::path& dataDir,
                               bool windowed, const GameBackends& given, const SessionWeb& sessionWeb,
                               engine::Clock& clock, const Session& session)
    : m_parts(std::make_unique<Parts>(options, dataDir, windowed, given, sessionWeb, clock, session)) {
    Parts& p = *m_parts;
    m_platform.games = p.games;
    m_platform.appCore = &p.core;
    m_platform.remoteConfig = &p.remote;
    m_platform.analytics = &p.analytics;
    m_platform.invites = &p.invites;
    m_platform.messaging = &p.messaging;
    m_platform.urls = p.urls;
    m_platform.share = &p.sheet;
    m_platform.reachability = &p.reachability;
    m_platform.mainThread = p.pump.inbox();
    // The maker's list from the options' host, pictures cached where the session says, and the
    // installed apps the options name.
    m_platform.promotion.host = options.promoUrl;
    m_platform.promotion.web = p.web;
    m_platform.promotion.cacheDir = session.cacheDir;
    m_platform.promotion.installedApps = &p.installedApps;
}

// Defaulted here rather than in the header because deleting Parts through its unique_ptr needs the
// complete type, which only this file has.
OnlineServices::~OnlineServices() = default;

// Gives the backend in use, own or given. An own one lives only as long as this object.
engine::WebRequests& OnlineServices::web() const {
    return *m_parts->web;
}

engine::ServerGamesService* OnlineServices::server() const {
    return m_parts->serverGames.get();
}

void OnlineServices::addTo(engine::EngineLoop& loop) {
    loop.addSystem(m_parts->webSystem);
    loop.addSystem(m_parts->pump);
    if (m_parts->serverGames) loop.addSystem(*m_parts->serverGames);
}

void OnlineServices::removeFrom(engine::EngineLoop& loop) {
    if (m_parts->serverGames) loop.removeSystem(*m_parts->serverGames);
    loop.removeSystem(m_parts->pump);
    loop.removeSystem(m_parts->webSystem);
}
