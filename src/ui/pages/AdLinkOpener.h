// Where a tap on an ad sends the player: the installed opener, or a popup saying where it would go.
#pragma once

#include <string>

/// Main thread. The platform's URL opener is meant to be installed here; until one is, the
/// default (AdLinkPopup) tells the player in the text popup which link the ad would open.
class AdLinkOpener {
public:
    virtual ~AdLinkOpener() = default;
    virtual void OpenLink(const std::string& url) = 0;

    /// The installed opener, or the popup.
    static AdLinkOpener& Current();
    /// Not owned; nullptr goes back to the popup.
    static void Install(AdLinkOpener* opener);
};
