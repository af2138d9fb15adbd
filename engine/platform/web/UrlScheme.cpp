// UrlScheme in a browser: the page's own URL parser (WHATWG), which is what fetch() will use.
#include "engine/net/UrlScheme.h"

#include <algorithm>
#include <array>
#include <emscripten/emscripten.h>

namespace engine {
namespace {

// clang-format off
EM_JS(int, brickloft_url_scheme, (const char* url, char* out, int size), {
    try {
        var parsed = new URL(UTF8ToString(url));
        var scheme = parsed.protocol.slice(0, -1).toLowerCase(); // "https:" without its colon
        var network = ['http', 'https', 'ftp', 'ws', 'wss'].indexOf(scheme) >= 0;
        if (network && !parsed.hostname) return 0;
        stringToUTF8(scheme, out, size);
        return 1;
    } catch (e) {
        return 0;
    }
});
// clang-format on

} // namespace

std::string UrlScheme::of(std::string_view url) {
    if (url.empty()) return {};
    // The parser would quietly drop or fix some of these; an address carrying them is refused.
    const bool unsafeByte = std::any_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
    if (unsafeByte) return {};
    const std::string text(url);
    std::array<char, 64> scheme{};
    if (!brickloft_url_scheme(text.c_str(), scheme.data(), static_cast<int>(scheme.size()))) return {};
    return std::string(scheme.data());
}

bool UrlScheme::isHttp(std::string_view url) {
    const std::string scheme = of(url);
    return scheme == "http" || scheme == "https";
}

} // namespace engine
