// Opening a web or store address from a browser page: a new tab.
#pragma once

#include <string>
#include <string_view>

#include "engine/platform/UrlOpener.h"

namespace engine {

/// Applies the openers' rule, then opens the address in a new tab without giving it this page
/// (noopener). Browsers open tabs only just after a tap or a key, which is when the game's buttons
/// ask. A store address ("market://details?id=...") opens the store's web page for it.
class WebUrlOpener : public UrlOpener {
public:
    bool open(std::string_view url) override;

    /// The web address a store address stands for; other addresses unchanged.
    static std::string webAddressFor(std::string_view url);
};

} // namespace engine
