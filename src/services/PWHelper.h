// One-call access to the outside world for the menus (store page, maker's pages, invitations,
// reachability), and two scene helpers used across the UI.
#pragma once

#include <string>
#include <string_view>

#include "engine/scene/SceneNode.h"
#include "services/AppInfo.h"

namespace engine {
class SkeletalAnimator;
}

namespace PW {

/// Class-level only, main thread. Every operation reports nothing back; addresses go to the
/// installed URL opener, which opens only web and store addresses.
class PWHelper {
public:
    static constexpr const char* PEXWOOD_NAME = "Pexwood Games";
    static inline const std::string& APP_BUNDLE_ID_PREFIX = Info::AppInfo::BUNDLE_ID_TEMPLATE;
    static inline const std::string& APP_LINK_PREFIX = Info::AppInfo::STORE_DETAILS_TEMPLATE;
    static inline const std::string& PEXWOOD_LINK = Info::AppInfo::DEVELOPER_PAGE;
    static inline const std::string& FACEBOOK_URL = Info::AppInfo::SOCIAL_PAGE;

    static std::string GetAppLink();
    /// This app's store page.
    static void RateUs();
    /// The maker's page on the store.
    static void MoreGames();
    /// The maker's social page.
    static void LikeFacebook();
    static void Invite(const std::string& title, const std::string& message, const std::string& action,
                       const std::string& deeplink);
    static bool IsOnline();

    /// Depth first, pre-order over the descendants of `obj` (never `obj` itself): the first one
    /// named `name` that carries a T. A descendant with the name but no T does not end the search.
    template <class T> static T* FindChildRecursive(const engine::SceneNode* obj, std::string_view name);
    /// `skel` exists, has an entry on track 0, and that entry loops or has not completed.
    static bool IsSkelAnimationRunning(const engine::SkeletalAnimator* skel);

private:
    static void Open(const std::string& url);
};

template <class T> T* PWHelper::FindChildRecursive(const engine::SceneNode* obj, std::string_view name) {
    if (!obj) return nullptr;
    for (std::size_t i = 0; i < obj->childCount(); ++i) {
        const engine::SceneNode* child = obj->child(i);
        if (!child) continue;
        if (child->name() == name)
            if (T* found = child->getComponent<T>()) return found;
        if (T* deeper = FindChildRecursive<T>(child, name)) return deeper;
    }
    return nullptr;
}

} // namespace PW
