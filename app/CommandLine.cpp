// Flag parsing with plain error messages.
#include "CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <sstream>
#include <string_view>
#include <type_traits>

#include "engine/net/UrlScheme.h"
#include "engine/platform/ListedInstalledApps.h"

namespace {

enum class NumberProblem { None, NotANumber, TooSmall, TooLarge };

bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// Every numeric flag reads its value the same way: the whole text is the number (no spaces,
/// units, hex or "inf"), and a number outside the flag's range is too small or too large.
template <class T> NumberProblem parseNumber(std::string_view text, T min, T max, T& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    T value{};
    std::from_chars_result result{};
    if constexpr (std::is_floating_point_v<T>) {
        result = std::from_chars(first, last, value, std::chars_format::general);
        if (result.ec == std::errc() && result.ptr == last && !std::isfinite(value))
            return NumberProblem::NotANumber;
    } else {
        // A minus sign is no part of an unsigned number, but "-3" is still a number below the range.
        if (!text.empty() && text.front() == '-' && allDigits(text.substr(1)))
            return text.find_first_not_of("-0") == std::string_view::npos ? (out = 0, NumberProblem::None)
                                                                          : NumberProblem::TooSmall;
        result = std::from_chars(first, last, value);
    }
    if (result.ec == std::errc::result_out_of_range)
        return !text.empty() && text.front() == '-' ? NumberProblem::TooSmall : NumberProblem::TooLarge;
    if (result.ec != std::errc() || result.ptr != last) return NumberProblem::NotANumber;
    if (value < min) return NumberProblem::TooSmall;
    if (value > max) return NumberProblem::TooLarge;
    out = value;
    return NumberProblem::None;
}

template <class T> std::string numberText(T value) {
    if constexpr (std::is_floating_point_v<T>) {
        std::ostringstream text;
        text << value;
        return text.str();
    } else {
        return std::to_string(value);
    }
}

/// Reads the value of a numeric flag into `out`, or says plainly what is wrong with it.
template <class T>
bool readNumber(const std::string& flag, const std::string& text, T min, T max, T& out, std::string& error) {
    const char* kind = std::is_floating_point_v<T> ? "a number" : "a whole number";
    switch (parseNumber(text, min, max, out)) {
    case NumberProblem::None:
        return true;
    case NumberProblem::NotANumber:
        error = flag + " needs " + kind + " from " + numberText(min) + " to " + numberText(max) + ", got '" +
                text + "'";
        return false;
    case NumberProblem::TooSmall:
        error = flag + " value '" + text + "' is too small (at least " + numberText(min) + ")";
        return false;
    case NumberProblem::TooLarge:
        error = flag + " value '" + text + "' is too large (at most " + numberText(max) + ")";
        return false;
    }
    return false;
}

constexpr std::uint64_t kAnyCount = std::numeric_limits<std::uint64_t>::max();

/// "540x1170": two whole numbers from 1 to the largest side, split by 'x'.
bool parseWindowSize(std::string_view text, WindowSize& out) {
    const std::size_t x = text.find('x');
    if (x == std::string_view::npos) return false;
    WindowSize size;
    constexpr int kMax = CommandLine::kMaxWindowSide;
    if (parseNumber(text.substr(0, x), 1, kMax, size.width) != NumberProblem::None ||
        parseNumber(text.substr(x + 1), 1, kMax, size.height) != NumberProblem::None)
        return false;
    out = size;
    return true;
}

/// "N" (every edge) or "L,T,R,B", whole pixels from 0 to the largest side.
bool parseSafeArea(std::string_view text, SafeAreaInsets& out) {
    int values[4] = {0, 0, 0, 0};
    int count = 0;
    for (std::size_t begin = 0;;) {
        if (count == 4) return false; // a fifth value
        const std::size_t comma = std::min(text.find(',', begin), text.size());
        if (parseNumber(text.substr(begin, comma - begin), 0, CommandLine::kMaxWindowSide, values[count]) !=
            NumberProblem::None)
            return false;
        ++count;
        if (comma >= text.size()) break;
        begin = comma + 1;
    }
    if (count == 1)
        values[1] = values[2] = values[3] = values[0];
    else if (count != 4)
        return false;
    out = {values[0], values[1], values[2], values[3]};
    return true;
}

} // namespace

std::string CommandLine::usage() {
    return "usage: brickloft [flags]\n"
           "  --headless            no window: null renderer, dummy audio (unless SDL_AUDIODRIVER names\n"
           "                        a driver), fixed 1/60 s frames\n"
           "  --realtime            headless frames paced to real time, 60 per second (e.g. to capture\n"
           "                        the sound with SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=FILE)\n"
           "  --frames N            run N frames and exit (headless default: 600); 0: no limit, until the\n"
           "                        window closes or the game is stopped (Ctrl-C, SIGTERM)\n"
           "  --seed S              seed of the random source (default 1)\n"
           "  --autoplay            a bot plays: starts runs, taps at good moments, replays\n"
           "  --autoplay-error E    the bot taps within a random fraction of the width in [0, E] (default "
           "0.1)\n"
           "  --autoplay-patient    the bot waits for perfect drops while the tower is safe (long runs)\n"
           "  --ad-load-seconds S   the local ad networks load an ad in S seconds (default 0.5 to 1.5);\n"
           "                        headless, these are the game's seconds (frames / 60)\n"
           "  --screenshot FILE     write a PNG of the last frame (needs a GL context)\n"
           "  --data-dir DIR        preferences and cache (default: the XDG data and cache directories)\n"
           "  --window WxH          the window's size (default 540x960); headless, the screen's size\n"
           "                        (default 720x1280), e.g. 540x1170, 768x1024, 1280x720\n"
           "  --safe-area N|L,T,R,B pixels at the screen's edges kept clear of controls, as a phone's\n"
           "                        notch and rounded corners ask (default 0)\n"
           "  --record FILE         write a replay of the session to FILE\n"
           "  --replay FILE         play the session FILE holds again (headless or in a window), check\n"
           "                        that it goes as recorded, and end with its summary; its seed, options,\n"
           "                        frames and stored values come from the file\n"
           "  --remote-config URL   fetch remote configuration (a JSON object of key -> value) from URL\n"
           "                        (http, https or file); default: the server's (--server), else none,\n"
           "                        the built-in values stay\n"
           "  --promo-url BASE      fetch the maker's app list and its pictures from below BASE (http or\n"
           "                        https); default: the server's (--server), else none, no promotion\n"
           "  --installed-apps IDS  comma-separated bundle ids that count as installed on this desktop\n"
           "  --server URL          the leaderboard server (brickloft-server, http or https): RANK shows\n"
           "                        the players' shared board and every new best is sent with its run;\n"
           "                        default: none, the board on this machine\n"
           "  --version             the game's version\n"
           "  --help                this text\n"
           "A headless run prints, as its last line, one line of JSON with the run's figures.\n";
}

std::string CommandLine::versionLine() {
    return std::string("brickloft ") + BRICKLOFT_VERSION + "\n";
}

void CommandLine::takeServicesFromServer() {
    if (server.empty()) return;
    if (remoteConfig.empty()) remoteConfig = server + "/v1/config";
    if (promoUrl.empty()) promoUrl = server + "/promo";
}

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    bool framesGiven = false;
    std::string playFlag; ///< a flag that changes play, which a replay brings itself
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size()) {
                error = a + " needs a value";
                return false;
            }
            out = args[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            cl.headless = true;
        } else if (a == "--realtime") {
            cl.realTime = true;
        } else if (a == "--autoplay") {
            cl.autoplay = true;
            playFlag = a;
        } else if (a == "--autoplay-patient") {
            cl.autoplayPatient = true;
            playFlag = a;
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (a == "--frames") {
            if (!value(v) || !readNumber(a, v, std::uint64_t{0}, kAnyCount, cl.frames, error))
                return std::nullopt;
            framesGiven = true;
            playFlag = a;
        } else if (a == "--seed") {
            playFlag = a;
            if (!value(v) || !readNumber(a, v, std::uint64_t{0}, kAnyCount, cl.seed, error))
                return std::nullopt;
        } else if (a == "--autoplay-error") {
            playFlag = a;
            if (!value(v) || !readNumber(a, v, 0.0f, 10.0f, cl.autoplayError, error)) return std::nullopt;
        } else if (a == "--ad-load-seconds") {
            playFlag = a;
            float seconds = 0;
            if (!value(v) || !readNumber(a, v, 0.0f, 60.0f, seconds, error)) return std::nullopt;
            cl.adLoadSeconds = seconds;
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot)) return std::nullopt;
            if (cl.screenshot.empty()) {
                error = "--screenshot needs a file name, got an empty value";
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir)) return std::nullopt;
            // An empty folder would quietly mean the player's own one.
            if (cl.dataDir.empty()) {
                error = "--data-dir needs a folder, got an empty value";
                return std::nullopt;
            }
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            WindowSize size;
            if (!parseWindowSize(v, size)) {
                error = "--window needs WIDTHxHEIGHT in pixels (1 to " + std::to_string(kMaxWindowSide) +
                        "), got '" + v + "'";
                return std::nullopt;
            }
            cl.window = size;
            playFlag = a;
        } else if (a == "--safe-area") {
            playFlag = a;
            if (!value(v)) return std::nullopt;
            if (!parseSafeArea(v, cl.safeArea)) {
                error = "--safe-area needs N or L,T,R,B in whole pixels, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--remote-config") {
            if (!value(v)) return std::nullopt;
            const std::string scheme = engine::UrlScheme::of(v);
            if (scheme != "http" && scheme != "https" && scheme != "file") {
                error = "--remote-config needs an http, https or file address, got '" + v + "'";
                return std::nullopt;
            }
            cl.remoteConfig = v;
            playFlag = a;
        } else if (a == "--promo-url") {
            if (!value(v)) return std::nullopt;
            // The game appends the list's path and query: the base may have neither of its own.
            if (!engine::UrlScheme::isHttp(v) || v.find_first_of("?#") != std::string::npos) {
                error = "--promo-url needs an http or https address without query, got '" + v + "'";
                return std::nullopt;
            }
            cl.promoUrl = v;
            playFlag = a;
        } else if (a == "--server") {
            if (!value(v)) return std::nullopt;
            // The player's token goes there: an address of a server, nothing else.
            if (!engine::UrlScheme::isHttp(v) || v.find_first_of("?#") != std::string::npos) {
                error = "--server needs an http or https address without query, got '" + v + "'";
                return std::nullopt;
            }
            cl.server = v;
            while (cl.server.size() > 1 && cl.server.back() == '/')
                cl.server.pop_back();
            playFlag = a;
        } else if (a == "--installed-apps") {
            if (!value(v)) return std::nullopt;
            cl.installedApps = engine::ListedInstalledApps::splitList(v);
            playFlag = a;
        } else if (a == "--record" || a == "--replay") {
            std::string& file = a == "--record" ? cl.record : cl.replay;
            if (!value(file)) return std::nullopt;
            if (file.empty()) {
                error = a + " needs a file name, got an empty value";
                return std::nullopt;
            }
        } else {
            error = "unknown flag '" + a + "'";
            return std::nullopt;
        }
    }
    if (!cl.replay.empty() && !cl.record.empty()) {
        error = "--record and --replay do not go together";
        return std::nullopt;
    }
    if (!cl.replay.empty() && !playFlag.empty()) {
        error = playFlag + " cannot be given with --replay: the replay holds its own";
        return std::nullopt;
    }
    if (cl.headless && !framesGiven) cl.frames = 600;
    return cl;
}
