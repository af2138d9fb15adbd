// One-call access to the outside world for the menus (store page, maker's pages, invitations),
// and the product's names and invitation texts.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/SceneNode.h"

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

    /// The first descendant of `obj` (depth first, in child order; never `obj` itself) named `name`
    /// that carries a T, or nullptr. A namesake without a T does not stop the search.
    template <class T> static T* FindChildRecursive(const engine::SceneNode* obj, std::string_view name) {
        if (!obj) return nullptr;
        for (std::size_t i = 0; i < obj->childCount(); ++i) {
            engine::SceneNode* child = obj->child(i);
            if (child->name() == name)
                if (T* found = child->getComponent<T>()) return found;
            if (T* found = FindChildRecursive<T>(child, name)) return found;
        }
        return nullptr;
    }
};

} // namespace PW
