// The platform backends a game host may be given instead of its own (tests, benchmarks, the browser).
#pragma once

namespace engine {
class Backend;
class Clipboard;
class GamesService;
class Haptics;
class PreferenceStore;
class Renderer;
class UrlOpener;
class WebRequests;
class Window;
} // namespace engine

namespace PW {
class GamesServiceLink;
}

/// Platform backends a test or a benchmark brings to the game host; each null entry is made as the
/// shipped game makes it. Not owned; each must outlive the host. The online services (OnlineServices)
/// take theirs from here too: a backend a test may bring is one field here and the line that
/// makes the shipped one.
struct GameBackends {
    /// Null: the SQLite file in the data directory (or --data-dir).
    engine::PreferenceStore* prefs = nullptr;
    /// Null: the game's own games-service handler on `games` (a test's recorder replaces it).
    PW::GamesServiceLink* gamesService = nullptr;
    /// Null: the local games service with its leaderboard file in the data directory.
    engine::GamesService* games = nullptr;
    /// Null: curl.
    engine::WebRequests* webRequests = nullptr;
    /// Null: xdg-open.
    engine::UrlOpener* urlOpener = nullptr;
    /// Null: the window system's clipboard (one held in memory without a window).
    engine::Clipboard* clipboard = nullptr;
    /// A window with its GL renderer (e.g. a screenshot test's); null: as the options say.
    engine::Window* window = nullptr;
    engine::Renderer* renderer = nullptr;
    /// The loop's platform backend for `window` (e.g. the browser's); null: the desktop's.
    engine::Backend* backend = nullptr;
    /// What vibrates (the browser's motor, a test's recorder); null: the desktop window's
    /// gamepads, and nothing without a window.
    engine::Haptics* haptics = nullptr;
};
