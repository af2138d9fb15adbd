// Sends a tap on an ad to the platform's URL opener, the way the game opens every outside link.
#pragma once

#include "ui/pages/AdLinkOpener.h"

namespace engine {
class UrlOpener;
}

/// The opener decides which addresses it hands on (http, https and store links only); one it
/// refuses opens nothing, and the ad goes on as after any tap.
class AdLinkToUrlOpener : public AdLinkOpener {
public:
    explicit AdLinkToUrlOpener(engine::UrlOpener& urls) : m_urls(urls) {}
    void OpenLink(const std::string& url) override;

private:
    engine::UrlOpener& m_urls;
};
