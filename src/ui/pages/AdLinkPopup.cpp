// AdLinkPopup: the host of the link in the text popup, over everything.
#include "ui/pages/AdLinkPopup.h"

#include "engine/runtime/Log.h"
#include "ui/pages/UITextPopupMenu.h"

std::string AdLinkPopup::Message(std::string_view url) {
    std::string_view host = url;
    if (const std::size_t scheme = host.find("://"); scheme != std::string_view::npos)
        host.remove_prefix(scheme + 3);
    if (const std::size_t path = host.find_first_of("/?#"); path != std::string_view::npos)
        host = host.substr(0, path);
    return "Would open " + std::string(host);
}

void AdLinkPopup::OpenLink(const std::string& url) {
    engine::Log::info("Ad link (not opened on this platform): " + url);
    UITextPopupMenu* popup = UITextPopupMenu::instance.get();
    if (!popup) return;
    // Over the ad page, which sits over every other page.
    popup->UpdateSortingOrder();
    popup->ShowText(Message(url), false, FONT_SIZE);
}
