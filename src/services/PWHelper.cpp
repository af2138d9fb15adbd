// PWHelper: the installed URL opener and reachability, the invitation, the running-animation test.
#include "services/PWHelper.h"

#include "engine/anim/SkeletalAnimator.h"
#include "engine/platform/Reachability.h"
#include "engine/platform/UrlOpener.h"
#include "engine/runtime/Log.h"
#include "services/HInvites.h"
#include "services/ServicesPlatform.h"

namespace Info {

std::string AppInfo::Fill(const std::string& pattern, const std::string& value) {
    std::string out = pattern;
    for (std::size_t at = out.find("{0}"); at != std::string::npos; at = out.find("{0}", at + value.size()))
        out.replace(at, 3, value);
    return out;
}

} // namespace Info

namespace PW {

std::string PWHelper::GetAppLink() {
    return Info::AppInfo::Fill(APP_LINK_PREFIX, Info::AppInfo::APP_BUNDLE_ID);
}

void PWHelper::Open(const std::string& url) {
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

bool PWHelper::IsOnline() {
    const engine::Reachability* r = ServicesPlatform::Current().reachability;
    return r && r->reachability() != engine::NetworkReachability::NotReachable;
}

bool PWHelper::IsSkelAnimationRunning(const engine::SkeletalAnimator* skel) {
    if (!skel) return false;
    const engine::TrackEntry* entry = skel->current(0);
    return entry && (entry->loop || !entry->isComplete());
}

} // namespace PW
