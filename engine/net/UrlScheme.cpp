// UrlScheme: curl's URL API, which accepts any scheme here so that the caller decides.
#include "engine/net/UrlScheme.h"

#include <algorithm>
#include <cctype>

#include "engine/net/detail/CurlLibrary.h"

namespace engine {

std::string UrlScheme::of(std::string_view url) {
    if (url.empty()) return {};
    // curl would take some of these apart itself; refuse them before it sees them.
    const bool unsafeByte = std::any_of(url.begin(), url.end(), [](char c) {
        const auto u = static_cast<unsigned char>(c);
        return u <= 0x20 || u == 0x7f;
    });
    if (unsafeByte) return {};
    const CurlLibrary* curl = CurlLibrary::get();
    CURLU* parsed = curl ? curl->url() : nullptr;
    if (!parsed) return {};
    const std::string text(url);
    std::string scheme;
    if (curl->url_set(parsed, CURLUPART_URL, text.c_str(), CURLU_NON_SUPPORT_SCHEME) == CURLUE_OK) {
        char* part = nullptr;
        if (curl->url_get(parsed, CURLUPART_SCHEME, &part, 0) == CURLUE_OK && part) scheme = part;
        curl->free(part);
    }
    curl->url_cleanup(parsed);
    std::transform(scheme.begin(), scheme.end(), scheme.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return scheme;
}

bool UrlScheme::isHttp(std::string_view url) {
    const std::string scheme = of(url);
    return scheme == "http" || scheme == "https";
}

} // namespace engine
