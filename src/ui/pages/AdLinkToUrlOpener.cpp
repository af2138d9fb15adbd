// AdLinkToUrlOpener: one call through.
#include "ui/pages/AdLinkToUrlOpener.h"

#include "engine/platform/UrlOpener.h"

void AdLinkToUrlOpener::OpenLink(const std::string& url) {
    m_urls.open(url);
}
