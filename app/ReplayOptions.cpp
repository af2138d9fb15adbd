// ReplayOptions: the play-changing flags, to and from a replay's header.
#include "ReplayOptions.h"

#include <charconv>
#include <cmath>

#include "engine/replay/ReplayFile.h"

namespace {

constexpr const char* kAutoplay = "autoplay";
constexpr const char* kAutoplayError = "autoplay-error";
constexpr const char* kAutoplayPatient = "autoplay-patient";
constexpr const char* kAdLoadSeconds = "ad-load-seconds";
constexpr const char* kRemoteConfig = "remote-config";
constexpr const char* kSafeArea = "safe-area";
constexpr const char* kPromoUrl = "promo-url";
constexpr const char* kInstalledApps = "installed-apps";
constexpr const char* kServer = "server";
constexpr const char* kNone = "none";
constexpr const char* kDefault = "default";

std::string floatText(float value) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, value);
    return std::string(buf, r.ptr);
}

bool readFloat(const std::string& text, float lo, float hi, float& out) {
    const auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
    return ec == std::errc() && ptr == text.data() + text.size() && std::isfinite(out) && out >= lo &&
           out <= hi;
}

/// "a,b,c", or "none" for no entry (the header's values are single words).
std::string joined(const std::vector<std::string>& items) {
    std::string out;
    for (const std::string& item : items)
        out += (out.empty() ? "" : ",") + item;
    return out.empty() ? kNone : out;
}

} // namespace

std::vector<std::pair<std::string, std::string>> ReplayOptions::of(const CommandLine& options) {
    return {
        {kAutoplay, options.autoplay ? "1" : "0"},
        {kAutoplayError, floatText(options.autoplayError)},
        {kAutoplayPatient, options.autoplayPatient ? "1" : "0"},
        {kAdLoadSeconds, options.adLoadSeconds ? floatText(*options.adLoadSeconds) : kDefault},
        {kRemoteConfig, options.remoteConfig.empty() ? kNone : options.remoteConfig},
        {kSafeArea, std::to_string(options.safeArea.left) + "," + std::to_string(options.safeArea.top) + "," +
                        std::to_string(options.safeArea.right) + "," +
                        std::to_string(options.safeArea.bottom)},
        {kPromoUrl, options.promoUrl.empty() ? kNone : options.promoUrl},
        {kInstalledApps, joined(options.installedApps)},
        {kServer, options.server.empty() ? kNone : options.server},
    };
}

bool ReplayOptions::apply(const engine::ReplayFile& file, CommandLine& options, std::string& error) {
    options.seed = file.seed;
    options.frames = file.frames;
    for (const auto& [name, value] : file.options) {
        bool ok = true;
        if (name == kAutoplay) {
            ok = value == "0" || value == "1";
            options.autoplay = value == "1";
        } else if (name == kAutoplayPatient) {
            ok = value == "0" || value == "1";
            options.autoplayPatient = value == "1";
        } else if (name == kAutoplayError) {
            ok = readFloat(value, 0.0f, 10.0f, options.autoplayError);
        } else if (name == kSafeArea) {
            // Read as the command line reads it.
            std::string unused;
            const auto parsed = CommandLine::parse({"--safe-area", value}, unused);
            ok = parsed.has_value();
            if (ok) options.safeArea = parsed->safeArea;
        } else if (name == kRemoteConfig) {
            // Never fetched (nor a file opened): the game makes its request as it did, and the
            // replay answers it with what the session got.
            options.remoteConfig = value == kNone ? std::string() : value;
        } else if (name == kPromoUrl || name == kInstalledApps) {
            // Read as the command line reads them. The list and the pictures are not fetched
            // again: the replay answers the game's requests with what the session got.
            std::string unused;
            if (value != kNone) {
                const auto parsed = CommandLine::parse({"--" + name, value}, unused);
                ok = parsed.has_value();
                if (ok && name == kPromoUrl) options.promoUrl = parsed->promoUrl;
                if (ok && name == kInstalledApps) options.installedApps = parsed->installedApps;
            } else if (name == kPromoUrl) {
                options.promoUrl.clear();
            } else {
                options.installedApps.clear();
            }
        } else if (name == kServer) {
            // The shared board's pages open as they did; a replay sends nothing there.
            std::string unused;
            if (value == kNone) {
                options.server.clear();
            } else {
                const auto parsed = CommandLine::parse({"--server", value}, unused);
                ok = parsed.has_value();
                if (ok) options.server = parsed->server;
            }
        } else if (name == kAdLoadSeconds) {
            float seconds = 0;
            if (value == kDefault)
                options.adLoadSeconds.reset();
            else if ((ok = readFloat(value, 0.0f, 60.0f, seconds)))
                options.adLoadSeconds = seconds;
        } else {
            error = "the option '" + name + "' is not one this build knows (recorded by brickloft " +
                    file.build + ")";
            return false;
        }
        if (!ok) {
            error.assign("the option ").append(name).append(" has a bad value '").append(value).append("'");
            return false;
        }
    }
    return true;
}
