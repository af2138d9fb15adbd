// WebUrlOpener: window.open with noopener, after the openers' rule.
#include "engine/platform/web/WebUrlOpener.h"

#include <emscripten/emscripten.h>

#include "engine/net/UrlScheme.h"
#include "engine/runtime/Log.h"

namespace engine {
namespace {

// clang-format off
EM_JS(void, brickloft_open_tab, (const char* url), {
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
});
// clang-format on

constexpr std::string_view kStorePrefix = "market://";
constexpr std::string_view kStoreWeb = "https://play.google.com/store/apps/";

} // namespace

std::string WebUrlOpener::webAddressFor(std::string_view url) {
    if (UrlScheme::of(url) != "market" || url.size() < kStorePrefix.size()) return std::string(url);
    return std::string(kStoreWeb) + std::string(url.substr(kStorePrefix.size()));
}

bool WebUrlOpener::open(std::string_view url) {
    if (!isOpenable(url)) {
        Log::warning("url: refused to open a non-web address");
        return false;
    }
    const std::string address = webAddressFor(url);
    // The rule once more on what is really opened: a store address must map to a web one.
    if (!UrlScheme::isHttp(address)) {
        Log::warning("url: refused to open a store address the web has no page for");
        return false;
    }
    brickloft_open_tab(address.c_str());
    return true;
}

} // namespace engine
