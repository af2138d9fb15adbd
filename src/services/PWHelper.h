// One-call access to the outside world for the menus: store page, maker's pages, invitations.
#pragma once

#include <string>

namespace Info {

/// The product's names and invitation texts.
class AppInfo {
public:
    static constexpr const char* APP_NAME = "Brickloft | Hardest Tap Game [Pexwood Games]";
    static constexpr const char* INVITE_MESSAGE = "Get high score and compete with your friends!!!";
    static constexpr const char* INVITE_ACTION = "Download it for FREE";
    /// This app's store page (a deployment setting; a placeholder until the app is published).
    static constexpr const char* INVITE_LINK =
        "https://play.google.com/store/apps/details?id=com.pexwood.brickloft";
};

} // namespace Info

namespace PW {

/// Class-level only. The platform side (URL opener, invitations) is not wired yet: each call
/// writes one log line saying what it would do.
class PWHelper {
public:
    static void Invite(const std::string& title, const std::string& message, const std::string& action,
                       const std::string& link);
    static void RateUs();
    static void MoreGames();
    static void LikeFacebook();
};

} // namespace PW
