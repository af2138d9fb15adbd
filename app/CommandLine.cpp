// Flag parsing with plain error messages.
#include "CommandLine.h"

#include <algorithm>
#include <charconv>
#include <cstdlib>

namespace {

template <class T> bool parseNumber(const std::string& text, T& out) {
    if constexpr (std::is_floating_point_v<T>) {
        char* end = nullptr;
        const double v = std::strtod(text.c_str(), &end);
        if (text.empty() || *end != '\0') return false;
        out = static_cast<T>(v);
        return true;
    } else {
        const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
        return ec == std::errc() && ptr == text.data() + text.size();
    }
}

/// "540x1170": two whole numbers from 1 to the largest side, split by 'x'.
bool parseWindowSize(const std::string& text, WindowSize& out) {
    const std::size_t x = text.find('x');
    if (x == std::string::npos) return false;
    WindowSize size;
    if (!parseNumber(text.substr(0, x), size.width) || !parseNumber(text.substr(x + 1), size.height))
        return false;
    const auto fits = [](int side) { return side >= 1 && side <= CommandLine::kMaxWindowSide; };
    if (!fits(size.width) || !fits(size.height)) return false;
    out = size;
    return true;
}

/// "N" (every edge) or "L,T,R,B", whole pixels from 0 to the largest side.
bool parseSafeArea(const std::string& text, SafeAreaInsets& out) {
    int values[4] = {0, 0, 0, 0};
    int count = 0;
    for (std::size_t begin = 0; count < 4;) {
        const std::size_t comma = std::min(text.find(',', begin), text.size());
        if (!parseNumber(text.substr(begin, comma - begin), values[count])) return false;
        if (values[count] < 0 || values[count] > CommandLine::kMaxWindowSide) return false;
        ++count;
        if (comma >= text.size()) break;
        begin = comma + 1;
        if (count == 4) return false; // a fifth value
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
           "  --frames N            run N frames and exit (headless default: 600)\n"
           "  --seed S              seed of the random source (default 1)\n"
           "  --autoplay            a bot plays: starts runs, taps at good moments, replays\n"
           "  --autoplay-error E    the bot taps within a random fraction of the width in [0, E] (default "
           "0.1)\n"
           "  --ad-load-seconds S   the local ad networks load an ad in S real seconds (default 0.5 to 1.5;\n"
           "                        a fast headless run wants 0, or most ads are still loading)\n"
           "  --screenshot FILE     write a PNG of the last frame (needs a GL context)\n"
           "  --data-dir DIR        preferences and cache (default: the XDG data and cache directories)\n"
           "  --window WxH          the window's size (default 540x960); headless, the screen's size\n"
           "                        (default 720x1280), e.g. 540x1170, 768x1024, 1280x720\n"
           "  --safe-area N|L,T,R,B pixels at the screen's edges kept clear of controls, as a phone's\n"
           "                        notch and rounded corners ask (default 0)\n"
           "  --version             the game's version\n"
           "  --help                this text\n"
           "A headless run prints, as its last line, one line of JSON with the run's figures.\n";
}

std::string CommandLine::versionLine() {
    return std::string("brickloft ") + BRICKLOFT_VERSION + "\n";
}

std::optional<CommandLine> CommandLine::parse(const std::vector<std::string>& args, std::string& error) {
    CommandLine cl;
    bool framesGiven = false;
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
        } else if (a == "--help" || a == "-h") {
            cl.help = true;
        } else if (a == "--version") {
            cl.version = true;
        } else if (a == "--frames") {
            if (!value(v)) return std::nullopt;
            if (!parseNumber(v, cl.frames)) {
                error = "--frames needs a whole number, got '" + v + "'";
                return std::nullopt;
            }
            framesGiven = true;
        } else if (a == "--seed") {
            if (!value(v)) return std::nullopt;
            if (!parseNumber(v, cl.seed)) {
                error = "--seed needs a whole number, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--autoplay-error") {
            if (!value(v)) return std::nullopt;
            if (!parseNumber(v, cl.autoplayError) || !(cl.autoplayError >= 0.0f) ||
                cl.autoplayError > 10.0f) {
                error = "--autoplay-error needs a number from 0 to 10, got '" + v + "'";
                return std::nullopt;
            }
        } else if (a == "--ad-load-seconds") {
            if (!value(v)) return std::nullopt;
            float seconds = 0;
            if (!parseNumber(v, seconds) || !(seconds >= 0.0f) || seconds > 60.0f) {
                error = "--ad-load-seconds needs a number from 0 to 60, got '" + v + "'";
                return std::nullopt;
            }
            cl.adLoadSeconds = seconds;
        } else if (a == "--screenshot") {
            if (!value(cl.screenshot)) return std::nullopt;
        } else if (a == "--data-dir") {
            if (!value(cl.dataDir)) return std::nullopt;
        } else if (a == "--window") {
            if (!value(v)) return std::nullopt;
            WindowSize size;
            if (!parseWindowSize(v, size)) {
                error = "--window needs WIDTHxHEIGHT in pixels (1 to " + std::to_string(kMaxWindowSide) +
                        "), got '" + v + "'";
                return std::nullopt;
            }
            cl.window = size;
        } else if (a == "--safe-area") {
            if (!value(v)) return std::nullopt;
            if (!parseSafeArea(v, cl.safeArea)) {
                error = "--safe-area needs N or L,T,R,B in whole pixels, got '" + v + "'";
                return std::nullopt;
            }
        } else {
            error = "unknown flag '" + a + "'";
            return std::nullopt;
        }
    }
    if (cl.headless && !framesGiven) cl.frames = 600;
    return cl;
}
