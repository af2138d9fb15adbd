// The installed ad-link opener, the popup by default.
#include "ui/pages/AdLinkOpener.h"

#include "ui/pages/AdLinkPopup.h"

namespace {

AdLinkPopup g_popup;
AdLinkOpener* g_opener = nullptr;

} // namespace

AdLinkOpener& AdLinkOpener::Current() {
    return g_opener ? *g_opener : g_popup;
}

void AdLinkOpener::Install(AdLinkOpener* opener) {
    g_opener = opener;
}
