// The command line's flags, one table: parsing with plain error messages, the help text, the
// replay header's values and the web page's query arguments all read it.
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

// What parseNumber found. The kinds of refusal are kept apart so that readNumber can name the
// limit that was missed; the window and safe-area parsers only ask whether the answer is None.
enum class NumberProblem { None, NotANumber, TooSmall, TooLarge };

// The empty check matters: all_of is true for an empty range, so without it a lone "-" would read
// as 0 in parseNumber.
bool allDigits(std::string_view text) {
    return !text.empty() &&
           std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

/// Every numeric flag reads its value the same way: the whole text is the number (no spaces,
/// units, hex or "inf"), and a number outside the flag's range is too small or too large.
template <class T> NumberProblem parseNumber(std::string_view text, T min, T max, T& out) {
    const char* first = text.data();
    const char* last = text.data() + text.size();
    // The text is read into a local, so out changes only when the answer is None.
    T value{};
    std::from_chars_result result{};
    if constexpr (std::is_floating_point_v<T>) {
        // The general format takes both "0.25" and "2.5e-1". It also takes "inf" and "nan", which
        // the finite check after it refuses.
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
    // Reached for numbers the type itself cannot hold, before any comparison with min and max. For
    // a float, "1e50" is too large and "-1e50" too small.
    if (result.ec == std::errc::result_out_of_range)
        return !text.empty() && text.front() == '-' ? NumberProblem::TooSmall : NumberProblem::TooLarge;
    // from_chars stops at the first character it cannot use: "12px" gives 12 with result.ptr at
    // the "p", so a partly read text is refused here.
    if (result.ec != std::errc() || result.ptr != last) return NumberProblem::NotANumber;
    // Both limits are inclusive. NaN would slip through both comparisons, but it was turned away
    // with the infinities above.
    if (value < min) return NumberProblem::TooSmall;
    if (value > max) return NumberProblem::TooLarge;
    out = value;
    return NumberProblem::None;
}

// Formats a limit for a message. The stream drops needless zeros, so the 10.0f limit of
// --autoplay-error shows as "10", where std::to_string would give "10.000000".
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

// The type's own maximum, so the comparison with it never refuses a number. 18446744073709551616,
// one more, still ends as too large, through the out-of-range result of from_chars.
constexpr std::uint64_t kAnyCount = std::numeric_limits<std::uint64_t>::max();

/// "540x1170": two whole numbers from 1 to the largest side, split by 'x'.
bool parseWindowSize(std::string_view text, WindowSize& out) {
    // Split at the first 'x' only: "540x1170x2" leaves "1170x2" for the height, which parseNumber
    // refuses for its leftover text. A capital X does not split.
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
    // One piece per round. "10,20,30,40" is cut at 2, 5 and 8; the last round finds no comma, so
    // min makes the text's length, 11, the end of the piece and the loop stops.
    for (std::size_t begin = 0;;) {
        // Tested before the read, because values has four places and parseNumber writes to
        // values[count].
        if (count == 4) return false; // a fifth value
        const std::size_t comma = std::min(text.find(',', begin), text.size());
        if (parseNumber(text.substr(begin, comma - begin), 0, CommandLine::kMaxWindowSide, values[count]) !=
            NumberProblem::None)
            return false;
        ++count;
        if (comma >= text.size()) break;
        // After a trailing comma, as in "10,", begin equals the text's size; the next piece is
        // empty and parseNumber refuses it, so a missing edge does not count as 0.
        begin = comma + 1;
    }
    // One number sets all four edges: "24" becomes 24, 24, 24, 24. Two or three numbers are
    // refused, since they do not say which edges they mean.
    if (count == 1)
        values[1] = values[2] = values[3] = values[0];
    else if (count != 4)
        return false;
    out = {values[0], values[1], values[2], values[3]};
    return true;
}

// ---- the flags, one row each -----------------------------------------------------------------

using Args = const std::string&;

// Rows chain this with && and a comma expression ending in true, so the field is assigned only for
// a non-empty value and the whole still yields a bool.
bool needsName(const char* flag, Args value, const char* what, std::string& error) {
    if (!value.empty()) return true;
    error = std::string(flag) + " needs " + what + ", got an empty value";
    return false;
}

/// Every header value is one word: "none" for an empty text (or list).
std::string orNone(const std::string& text) {
    return text.empty() ? "none" : text;
}

// to_chars without a precision writes the shortest text that reads back as the same float, 0.1f as
// "0.1". A replay thus starts with the exact value of the session, which the six digits of
// numberText would not ensure.
std::string floatText(float value) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

// Reads what floatText wrote into a replay header. It gives no message, as fromReplay has no place
// for one. The callers repeat the limits of their flag's own reading, so the two must be changed
// together.
bool readFloat(const std::string& text, float lo, float hi, float& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out) && out >= lo &&
           out <= hi;
}

// On the command line a switch can only be turned on, but a header records both states, so "0" has
// to be readable too. Other texts are refused and leave out as it was.
bool readSwitch(Args value, bool& out) {
    if (value != "0" && value != "1") return false;
    out = value == "1";
    return true;
}

bool httpBase(const char* flag, Args v, std::string& out, std::string& error) {
    // The game appends paths and queries: the base may have neither of its own (and a server gets
    // the player's token: an address of a server, nothing else).
    if (!engine::UrlScheme::isHttp(v) || v.find_first_of("?#") != std::string::npos) {
        error = std::string(flag) + " needs an http or https address without query, got '" + v + "'";
        return false;
    }
    out = v;
    return true;
}

// Matches whole names only: "--see" or "--seed=5" finds nothing. The table is reached through
// Flags() because kFlags stands further down, with rows that come back here through
// replayedOrNone.
const CommandLine::Flag* findFlag(std::string_view name) {
    for (const CommandLine::Flag& flag : CommandLine::Flags())
        if (name == flag.name || (flag.alias && name == flag.alias)) return &flag;
    return nullptr;
}

/// What a replay header's "none" (or "default") restores, and otherwise the flag's own reading.
bool replayedOrNone(const char* name, CommandLine& cl, Args value, void (*clear)(CommandLine&)) {
    if (value == "none") {
        clear(cl);
        return true;
    }
    std::string unused;
    // The name must be the spelling of a row, since the result is used without a null check. Going
    // through the row's own read gives a header's value the same checks as a typed one.
    return findFlag(name)->read(cl, value, unused);
}

// clang-format off
const CommandLine::Flag kFlags[] = {
    {"--headless", "", "no window: null renderer, dummy audio (unless SDL_AUDIODRIVER names\na driver), fixed 1/60 s frames",
     [](CommandLine& cl, Args, std::string&) { return cl.headless = true; }},
    {"--realtime", "", "headless frames paced to real time, 60 per second (e.g. to capture\nthe sound with SDL_AUDIODRIVER=disk SDL_DISKAUDIOFILE=FILE)",
     [](CommandLine& cl, Args, std::string&) { return cl.realTime = true; }},
    {"--frames", "N", "run N frames and exit (headless default: 600); 0: no limit, until the\nwindow closes or the game is stopped (Ctrl-C, SIGTERM)",
     [](CommandLine& cl, Args v, std::string& e) { return readNumber("--frames", v, std::uint64_t{0}, kAnyCount, cl.frames, e); },
     {.changesPlay = true, .onPage = true}},
    {"--seed", "S", "seed of the random source (default 1)",
     [](CommandLine& cl, Args v, std::string& e) { return readNumber("--seed", v, std::uint64_t{0}, kAnyCount, cl.seed, e); },
     {.changesPlay = true, .onPage = true}},
    {"--autoplay", "", "a bot plays: starts runs, taps at good moments, replays",
     [](CommandLine& cl, Args, std::string&) { return cl.autoplay = true; },
     {.changesPlay = true, .onPage = true},
     [](const CommandLine& cl) { return std::string(cl.autoplay ? "1" : "0"); },
     [](CommandLine& cl, Args v) { return readSwitch(v, cl.autoplay); }},
    {"--autoplay-error", "E", "the bot taps within a random fraction of the width in [0, E] (default 0.1)",
     [](CommandLine& cl, Args v, std::string& e) { return readNumber("--autoplay-error", v, 0.0f, 10.0f, cl.autoplayError, e); },
     {.changesPlay = true, .onPage = true},
     [](const CommandLine& cl) { return floatText(cl.autoplayError); },
     [](CommandLine& cl, Args v) { return readFloat(v, 0.0f, 10.0f, cl.autoplayError); }},
    {"--autoplay-patient", "", "the bot waits for perfect drops while the tower is safe (long runs)",
     [](CommandLine& cl, Args, std::string&) { return cl.autoplayPatient = true; },
     {.changesPlay = true},
     [](const CommandLine& cl) { return std::string(cl.autoplayPatient ? "1" : "0"); },
     [](CommandLine& cl, Args v) { return readSwitch(v, cl.autoplayPatient); }},
    {"--ad-load-seconds", "S", "the local ad networks load an ad in S seconds (default 0.5 to 1.5);\nheadless, these are the game's seconds (frames / 60)",
     [](CommandLine& cl, Args v, std::string& e) {
         // readNumber needs a plain float, while the field is an optional that stays unset until a
         // good value is given: unset means the networks' own timing, and 0 is a real value.
         float seconds = 0;
         if (!readNumber("--ad-load-seconds", v, 0.0f, 60.0f, seconds, e)) return false;
         cl.adLoadSeconds = seconds;
         return true;
     },
     {.changesPlay = true, .onPage = true},
     [](const CommandLine& cl) { return cl.adLoadSeconds ? floatText(*cl.adLoadSeconds) : std::string("default"); },
     [](CommandLine& cl, Args v) {
         float seconds = 0;
         // The counterpart of the writer above, where "default" stands for the unset optional. It
         // resets the field instead of leaving it, so the result does not depend on what cl held
         // before.
         if (v == "default") cl.adLoadSeconds.reset();
         else if (!readFloat(v, 0.0f, 60.0f, seconds)) return false;
         else cl.adLoadSeconds = seconds;
         return true;
     }},
    {"--screenshot", "FILE", "write a PNG of the last frame (needs a GL context)",
     [](CommandLine& cl, Args v, std::string& e) { return needsName("--screenshot", v, "a file name", e) && (cl.screenshot = v, true); }},
    {"--data-dir", "DIR", "preferences and cache (default: the XDG data and cache directories)",
     // An empty folder would quietly mean the player's own one.
     [](CommandLine& cl, Args v, std::string& e) { return needsName("--data-dir", v, "a folder", e) && (cl.dataDir = v, true); }},
    {"--window", "WxH", "the window's size (default 540x960); headless, the screen's size\n(default 720x1280), e.g. 540x1170, 768x1024, 1280x720",
     [](CommandLine& cl, Args v, std::string& e) {
         WindowSize size;
         if (!parseWindowSize(v, size)) {
             e = "--window needs WIDTHxHEIGHT in pixels (1 to " + std::to_string(CommandLine::kMaxWindowSide) + "), got '" + v + "'";
             return false;
         }
         // This row has no header value. A replay shown in a window opens it at the screen size
         // recorded for its first frame instead (recordedScreen in GameHost.cpp).
         cl.window = size;
         return true;
     },
     {.changesPlay = true}},
    {"--safe-area", "N|L,T,R,B", "pixels at the screen's edges kept clear of controls, as a phone's\nnotch and rounded corners ask (default 0)",
     [](CommandLine& cl, Args v, std::string& e) {
         if (parseSafeArea(v, cl.safeArea)) return true;
         e = "--safe-area needs N or L,T,R,B in whole pixels, got '" + v + "'";
         return false;
     },
     {.changesPlay = true},
     [](const CommandLine& cl) {
         const SafeAreaInsets& s = cl.safeArea;
         // Writes all four numbers, so a session started with "--safe-area 24" is kept as
         // "24,24,24,24", one word that parseSafeArea reads back to the same insets.
         return std::to_string(s.left) + "," + std::to_string(s.top) + "," + std::to_string(s.right) + "," + std::to_string(s.bottom);
     },
     [](CommandLine& cl, Args v) { return parseSafeArea(v, cl.safeArea); }},
    {"--record", "FILE", "write a replay of the session to FILE",
     [](CommandLine& cl, Args v, std::string& e) { return needsName("--record", v, "a file name", e) && (cl.record = v, true); }},
    {"--replay", "FILE", "play the session FILE holds again (headless or in a window), check\nthat it goes as recorded, and end with its summary; its seed, options,\nframes and stored values come from the file",
     [](CommandLine& cl, Args v, std::string& e) { return needsName("--replay", v, "a file name", e) && (cl.replay = v, true); }},
    {"--remote-config", "URL", "fetch remote configuration (a JSON object of key -> value) from URL\n(http, https or file); default: the server's (--server), else none,\nthe built-in values stay",
     [](CommandLine& cl, Args v, std::string& e) {
         const std::string scheme = engine::UrlScheme::of(v);
         if (scheme != "http" && scheme != "https" && scheme != "file") {
             e = "--remote-config needs an http, https or file address, got '" + v + "'";
             return false;
         }
         // An address set here wins over --server: takeServicesFromServer fills this field only
         // when it is empty.
         cl.remoteConfig = v;
         return true;
     },
     {.changesPlay = true},
     [](const CommandLine& cl) { return orNone(cl.remoteConfig); },
     // Never fetched (nor a file opened): the game makes its request as it did, and the replay
     // answers it with what the session got.
     [](CommandLine& cl, Args v) {
         cl.remoteConfig = v == "none" ? std::string() : v;
         return true;
     }},
    {"--promo-url", "BASE", "fetch the maker's app list and its pictures from below BASE (http or\nhttps); default: the server's (--server), else none, no promotion",
     [](CommandLine& cl, Args v, std::string& e) { return httpBase("--promo-url", v, cl.promoUrl, e); },
     {.changesPlay = true},
     [](const CommandLine& cl) { return orNone(cl.promoUrl); },
     // The list and the pictures are not fetched again: the replay answers the game's requests
     // with what the session got.
     [](CommandLine& cl, Args v) { return replayedOrNone("--promo-url", cl, v, [](CommandLine& c) { c.promoUrl.clear(); }); }},
    {"--installed-apps", "IDS", "comma-separated bundle ids that count as installed on this desktop",
     [](CommandLine& cl, Args v, std::string&) {
         cl.installedApps = engine::ListedInstalledApps::splitList(v);
         return true;
     },
     {.changesPlay = true},
     [](const CommandLine& cl) {
         // Joins the list back into the form the flag takes: items a and b give "a,b", which
         // replayedOrNone hands to the same splitList.
         std::string out;
         for (const std::string& item : cl.installedApps) out += (out.empty() ? "" : ",") + item;
         return orNone(out);
     },
     [](CommandLine& cl, Args v) { return replayedOrNone("--installed-apps", cl, v, [](CommandLine& c) { c.installedApps.clear(); }); }},
    {"--server", "URL", "the leaderboard server (brickloft-server, http or https): RANK shows\nthe players' shared board and every new best is sent with its run;\ndefault: none, the board on this machine",
     [](CommandLine& cl, Args v, std::string& e) {
         // Once the address is accepted, trailing slashes are cut, because takeServicesFromServer
         // appends "/v1/config" and "/promo" and would otherwise double the slash.
         if (!httpBase("--server", v, cl.server, e)) return false;
         while (cl.server.size() > 1 && cl.server.back() == '/') cl.server.pop_back();
         return true;
     },
     // A link may name another server, which gets a player of its own (a token is only ever sent
     // to the server that gave it).
     {.changesPlay = true, .onPage = true},
     [](const CommandLine& cl) { return orNone(cl.server); },
     // The shared board's pages open as they did; a replay sends nothing there.
     [](CommandLine& cl, Args v) { return replayedOrNone("--server", cl, v, [](CommandLine& c) { c.server.clear(); }); }},
    {"--version", "", "the game's version",
     [](CommandLine& cl, Args, std::string&) { return cl.version = true; }},
    {"--help", "", "this text",
     [](CommandLine& cl, Args, std::string&) { return cl.help = true; },
     {}, nullptr, nullptr, "-h"},
};
// clang-format on

} // namespace

std::span<const CommandLine::Flag> CommandLine::Flags() {
    // The table lives as long as the program, so the span and the pointers FindFlag returns stay
    // valid.
    return kFlags;
}

const CommandLine::Flag* CommandLine::FindFlag(std::string_view name) {
    return findFlag(name);
}

std::string CommandLine::usage() {
    // The longest left part, "--safe-area N|L,T,R,B", has 21 characters and so still gets one
    // space; a longer one would push its own help text to the right.
    constexpr std::size_t kColumn = 22; // where the help text starts, after two spaces
    std::string out = "usage: brickloft [flags]\n";
    for (const Flag& flag : kFlags) {
        std::string left = flag.name;
        if (*flag.argument) left += std::string(" ") + flag.argument;
        // "--seed S" has 8 characters and gets 14 spaces. The min caps the length at 21, so a
        // longer left part gets one space, where the unsigned subtraction would otherwise wrap
        // round.
        out += "  " + left + std::string(kColumn - std::min(kColumn - 1, left.size()), ' ');
        // A '\n' in the help text becomes a line break and 24 spaces, the two before the flag and
        // the 22 of the column, so the next line starts under the first.
        for (const char* c = flag.help; *c; ++c)
            out += *c == '\n' ? "\n" + std::string(kColumn + 2, ' ') : std::string(1, *c);
        out += '\n';
    }
    out += "A headless run prints, as its last line, one line of JSON with the run's figures.\n";
    return out;
}
