// UrlOpener: the one rule on which addresses may leave the game.
#include "engine/platform/UrlOpener.h"

#include "engine/net/UrlScheme.h"

namespace engine {

bool UrlOpener::isOpenable(std::string_view url) {
    const std::string scheme = UrlScheme::of(url);
    return scheme == "http" || scheme == "https" || scheme == "market";
}

} // namespace engine
