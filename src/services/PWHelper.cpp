// PWHelper: the installed URL opener and reachability, and the invitation (the scene queries are in
// PWHelper_Scene.cpp).
#include "services/PWHelper.h"

#include "engine/platform/Reachability.h"
#include "engine/platform/UrlOpener.h"
#include "engine/runtime/Log.h"
#include "services/HInvites.h"
#include "services/ServicesPlatform.h"

namespace PW {

// Turns menu actions into calls on the installed platform: fixed addresses go through Open to the
// URL opener, and invitations go to HInvites. The backends are looked up on each call, so a newly
// installed platform takes effect at once.
std::string PWHelper::GetAppLink() {
    return Info::AppInfo::Fill(APP_LINK_PREFIX, Info::AppInfo::APP_BUNDLE_ID);
}

void PWHelper::Open(const std::string& url) {
    // A missing opener costs only a log line; the caller is not told.
    if (engine::UrlOpener* opener = ServicesPlatform::Current().urls)
        opener->open(url);
    else
        engine::Log::warning("No URL opener on this platform");
}

void PWHelper::RateUs() {
    Open(GetAppLink());
}

void PWHelper::MoreGames() {
    Open(PEXWOOD_LINK);
}

void PWHelper::LikeFacebook() {
    Open(FACEBOOK_URL);
}

void PWHelper::Invite(const std::string& title, const std::string& message, const std::string& action,
                      const std::string& deeplink) {
    HInvites::SendInvite(title, message, action, deeplink);
}

// Without a reachability backend the answer is offline; every state other than NotReachable counts
// as online.
bool PWHelper::IsOnline() {
    const engine::Reachability* r = ServicesPlatform::Current().reachability;
    return r && r->reachability() != engine::NetworkReachability::NotReachable;
}

} // namespace PW
