// The game's command-line flags.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct WindowSize {
    int width = 0;
    int height = 0;
};

struct SafeAreaInsets {
    int left = 0;
    int top = 0;
    int right = 0;
    int bottom = 0;
};

struct CommandLine {
    /// The largest window side the flag accepts, in pixels.
    static constexpr int kMaxWindowSide = 8192;

    bool headless = false;
    bool realTime = false;    ///< headless frames paced to wall-clock time (60 per second)
    std::uint64_t frames = 0; ///< 0: run until the window closes (headless default: 600)
    std::uint64_t seed = 1;
    bool autoplay = false;
    float autoplayError = 0.1f;
    bool autoplayPatient = false; ///< the bot lets imperfect passes go by while the tower is safe
    /// Seconds the local ad networks take to load an ad (game seconds headless, wall-clock seconds in
    /// a window); none: their own timing (0.5 to 1.5 s).
    std::optional<float> adLoadSeconds;
    std::string screenshot; ///< PNG of the last frame
    std::string dataDir;    ///< preferences and cache; empty: the XDG directories
    /// --window WxH: the window's size; headless, the screen's (and the screenshot's) size.
    std::optional<WindowSize> window;
    /// --safe-area: pixels kept clear of controls at the left, top, right and bottom edges (a
    /// phone's notch and rounded corners); none on a desktop.
    SafeAreaInsets safeArea;
    std::string record; ///< write the session's replay to this file
    std::string replay; ///< play the session this replay file holds
    /// Where remote configuration is fetched from (http, https or file); empty: nowhere, and the
    /// built-in defaults stay (with a server: the server's, see takeServicesFromServer).
    std::string remoteConfig;
    /// Where the maker's app list and the promotion pictures are (http or https, the folder above
    /// "site/"); empty: nowhere, and the promotion never shows.
    std::string promoUrl;
    /// The leaderboard server (brickloft-server); empty: the games service on this machine.
    std::string server;
    /// Bundle identifiers that count as installed on this desktop (the promotion skips them).
    std::vector<std::string> installedApps;
    bool help = false;
    bool version = false;

    /// What a flag is for besides the desktop's command line.
    struct Use {
        bool changesPlay = false; ///< changes how the game plays: a replay brings it itself
        bool onPage = false;      ///< the web page takes it from its address's query
    };
    /// One flag: a row of the table every reader of flags goes by. A new flag is one row
    /// (CommandLine.cpp) and its field here.
    struct Flag {
        const char* name;     ///< "--frames"
        const char* argument; ///< its value in the help ("N"); empty: a switch
        const char* help;     ///< the help text; each '\n' starts an indented line
        /// Reads the flag and its value into the options; false with a plain `error`.
        bool (*read)(CommandLine& options, const std::string& value, std::string& error);
        Use use = {};
        /// Its value in a replay's header, one word; null: not kept (seed and frames have lines
        /// of their own there).
        std::string (*toReplay)(const CommandLine& options) = nullptr;
        /// Reads that value back; false for a bad one.
        bool (*fromReplay)(CommandLine& options, const std::string& value) = nullptr;
        const char* alias = nullptr; ///< a second spelling ("-h")

        std::string_view word() const { return std::string_view(name).substr(2); } ///< without "--"
    };
    /// Every flag, in the order --help lists them.
    static std::span<const Flag> Flags();
    /// The flag spelled `name` ("--seed", or its alias), or null.
    static const Flag* FindFlag(std::string_view name);

    /// Parses argv; on a bad flag returns nothing and sets `error`.
    static std::optional<CommandLine> parse(const std::vector<std::string>& args, std::string& error);
    static std::string usage();
    /// "brickloft " and the project's version, with a newline.
    static std::string versionLine();
    /// With a leaderboard server and no address of their own, the remote configuration and the
    /// promotion come from that server too (its /v1/config and /promo/).
    void takeServicesFromServer();
};
