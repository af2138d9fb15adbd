// ServerOptions: each flag with its value, numbers read whole.
#include "ServerOptions.h"

#include <charconv>
#include <sstream>

#include "api/RequestBodies.h"
#include "core/PrefKeys.h"

namespace server {

namespace {

// Reads the whole text or refuses it: "12x" stops at the x and fails, as do an empty text, a
// leading space or plus sign, and a value too big for T. `out` is written only on success, so a
// default survives a failure.
template <class T> bool number(const std::string& text, T lo, T hi, T& out) {
    T v{};
    const auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (ec != std::errc() || p != text.data() + text.size() || v < lo || v > hi) return false;
    out = v;
    return true;
}

// Splits at the last colon, so "localhost:8080" gives "localhost" and 8080, and ":8080" is refused
// for its empty host. Port 0 passes here and means any free port to ApiServer::bind. `host` is
// already written when the port turns out bad, so callers must drop both on false.
bool hostPort(const std::string& text, std::string& host, int& port) {
    const std::size_t colon = text.rfind(':');
    if (colon == std::string::npos || colon == 0) return false;
    host = text.substr(0, colon);
    return number(text.substr(colon + 1), 0, 65535, port);
}

// Empty items vanish: "a,,b," gives a and b, and "," gives an empty list, which --boards then
// refuses.
std::vector<std::string> split(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream in(text);
    for (std::string item; std::getline(in, item, ',');)
        if (!item.empty()) out.push_back(item);
    return out;
}

} // namespace

bool ServerOptions::parseRedisUrl(const std::string& url, std::string& host, int& port) {
    constexpr std::string_view kScheme = "redis://";
    if (url.rfind(kScheme, 0) != 0) return false;
    std::string rest = url.substr(kScheme.size());
    if (!rest.empty() && rest.back() == '/') rest.pop_back();
    if (rest.find('/') != std::string::npos || rest.find('@') != std::string::npos) return false;
    return hostPort(rest, host, port) && port > 0;
}

std::optional<ServerOptions> ServerOptions::parse(const std::vector<std::string>& args, std::string& error) {
    ServerOptions o;
    o.boards = {Info::GamesServices::LEADERBOARD_TOP_SCORE};
    // Host and port have defaults, so their values cannot tell whether --listen was given.
    bool listen = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& flag = args[i];
        // Takes the next argument and moves `i` past it, so the loop does not read the value as a
        // flag. `flag` stays bound to the element it was taken from. A missing or empty value
        // returns false and leaves `i` alone.
        auto value = [&](std::string& out) {
            if (i + 1 >= args.size() || args[i + 1].empty()) return false;
            out = args[++i];
            return true;
        };
        std::string v;
        bool ok = true;
        if (flag == "--help") {
            o.help = true;
        } else if (flag == "--trust-proxy") {
            o.trustProxy = true;
        } else if (flag == "--no-verify") {
            o.verify = false;
        } else if (flag == "--accept-bot-sessions") {
            o.limits.acceptBotSessions = true;
        } else if (!value(v)) {
            error = flag.rfind("--", 0) == 0 ? flag + " needs a value" : "unknown argument '" + flag + "'";
            return std::nullopt;
        } else if (flag == "--listen") {
            ok = hostPort(v, o.host, o.port);
            listen = true;
        } else if (flag == "--data") {
            o.dataDir = v;
        } else if (flag == "--redis") {
            ok = parseRedisUrl(v, o.redisHost, o.redisPort);
        } else if (flag == "--config") {
            o.configFile = v;
        } else if (flag == "--promo") {
            o.promoDir = v;
        } else if (flag == "--site") {
            o.siteDir = v;
        } else if (flag == "--allow-origin") {
            // Adds to the list at each use, unlike --boards, which replaces the default board.
            o.allowedOrigins.push_back(v);
        } else if (flag == "--boards") {
            o.boards = split(v);
            for (const std::string& b : o.boards)
                ok = ok && RequestBodies::boardId(b);
            ok = ok && !o.boards.empty();
        } else if (flag == "--workers") {
            ok = number(v, 1, 1024, o.workers);
        } else if (flag == "--queue") {
            // T is spelled out because the int bounds and the std::size_t target would otherwise
            // deduce two different types. Being unsigned, it also makes from_chars refuse "-1"
            // instead of wrapping it.
            ok = number<std::size_t>(v, 0, 100000, o.queue);
        } else if (flag == "--keep-refused") {
            ok = number<std::size_t>(v, 0, 1000, o.keepRefused);
        } else if (flag == "--threads") {
            ok = number(v, 4, 4096, o.threads);
        } else if (flag == "--max-replay-bytes") {
            // The upper bound is 64 shifted by 20 bits, 67108864 bytes or 64 MiB.
            ok = number<std::size_t>(v, 1024, 64u << 20, o.limits.maxReplayBytes);
        } else if (flag == "--max-frames") {
            ok = number<std::uint64_t>(v, 1, 100'000'000, o.limits.maxFrames);
        } else if (flag == "--verify-cpu-seconds") {
            ok = number(v, 0.1, 3600.0, o.limits.cpuSeconds);
        } else if (flag == "--scores-per-minute") {
            ok = number(v, 0.01, 1e9, o.scoresPerMinute);
        } else if (flag == "--requests-per-second") {
            ok = number(v, 0.01, 1e9, o.requestsPerSecond);
        } else if (flag == "--players-per-hour") {
            ok = number(v, 0.01, 1e9, o.playersPerHour);
        } else {
            error = "unknown flag " + flag;
            return std::nullopt;
        }
        if (!ok) {
            error.assign("bad value for ").append(flag).append(": '").append(v).append("'");
            return std::nullopt;
        }
    }
    // Help needs neither --listen nor a store, so it returns before those checks. It does not end
    // the loop, though: a bad flag after --help is still an error.
    if (o.help) return o;
    if (!listen) {
        error = "--listen HOST:PORT is needed";
        return std::nullopt;
    }
    // Either one will do. With both, openStore takes Redis and the directory serves only for
    // refused sessions.
    if (o.dataDir.empty() && o.redisHost.empty()) {
        error = "--data DIR is needed (or --redis redis://HOST:PORT)";
        return std::nullopt;
    }
    if (o.keepRefused > 0 && o.dataDir.empty()) {
        error = "--keep-refused needs --data DIR to keep them in";
        return std::nullopt;
    }
    return o;
}

std::string ServerOptions::usage() {
    return "usage: brickloft-server --listen HOST:PORT --data DIR [--redis redis://HOST:PORT] [--config "
           "FILE]\n"
           "  [--promo DIR] [--site DIR] [--allow-origin ORIGIN]... [--boards ID,ID] [--workers N] [--queue "
           "N]\n"
           "  [--threads N] [--max-replay-bytes N] [--max-frames N] [--verify-cpu-seconds S]\n"
           "  [--scores-per-minute N] [--requests-per-second N] [--players-per-hour N] [--trust-proxy]\n"
           "  [--no-verify] [--accept-bot-sessions] [--keep-refused N]\n"
           "(README.md, \"The leaderboard server\", says what each does)\n";
}

} // namespace server
