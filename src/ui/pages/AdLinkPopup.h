// The default ad-link opener: the text popup names the site the ad would open.
#pragma once

#include <string>
#include <string_view>

#include "ui/pages/AdLinkOpener.h"

/// Shows "Would open <host>" in the text popup, brought over the ad page, and opens nothing.
class AdLinkPopup : public AdLinkOpener {
public:
    static constexpr int FONT_SIZE = 40; ///< small enough for a long host on one line

    void OpenLink(const std::string& url) override;
    /// The line shown for `url`: its host, without scheme or path.
    static std::string Message(std::string_view url);
};
