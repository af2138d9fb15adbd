// One-call access to the outside world for the menus (store page, maker's pages, invitations),
// and the product's names and invitation texts.
#pragma once

#include <string>

namespace engine {
class SkeletalAnimator;
}

namespace Info {
/// The product's names and the invitation's texts.
struct AppInfo {
    static constexpr const char* APP_BUNDLE_ID = "com.pexwood.brickloft";
    static constexpr const char* APP_NAME = "Brickloft | Hardest Tap Game [Pexwood Games]";
    static constexpr const char* APP_NAME_NO_SPACE = "Brickloft";
    static constexpr const char* PRODUCT_NAME = "Brickloft";
    static constexpr const char* APP_NAME_DEV = "brickloft";
    static constexpr const char* INVITE_MESSAGE = "Get high score and compete with your friends!!!";
    static constexpr const char* INVITE_ACTION = "Download it for FREE";
    /// This app's store page (a deployment setting).
    static constexpr const char* INVITE_LINK =
        "https://play.google.com/store/apps/details?id=com.pexwood.brickloft";
};
} // namespace Info

namespace PW {

/// Every operation reports nothing back. Each call writes a log line and does nothing more: no
/// store page, web page or invitation opens.
class PWHelper {
public:
    static void Invite(const std::string& title, const std::string& message, const std::string& action,
                       const std::string& deeplink);
    /// This app's store page.
    static void RateUs();
    /// The maker's page on the store.
    static void MoreGames();
    /// The maker's social page.
    static void LikeFacebook();
    /// A skeleton is present and track 0 has an entry that loops or has not completed.
    static bool IsSkelAnimationRunning(const engine::SkeletalAnimator* skel);
};

} // namespace PW
