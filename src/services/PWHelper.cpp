// PWHelper: one log line per call.
#include "services/PWHelper.h"

#include "engine/anim/SkeletalAnimator.h"
#include "engine/runtime/Log.h"

namespace PW {

void PWHelper::Invite(const std::string& title, const std::string& message, const std::string& action,
                      const std::string& link) {
    engine::Log::info("PWHelper.Invite: " + title + " | " + message + " | " + action + " | " + link);
}

void PWHelper::RateUs() {
    engine::Log::info("PWHelper.RateUs");
}

void PWHelper::MoreGames() {
    engine::Log::info("PWHelper.MoreGames");
}

void PWHelper::LikeFacebook() {
    engine::Log::info("PWHelper.LikeFacebook");
}

bool PWHelper::IsSkelAnimationRunning(const engine::SkeletalAnimator* skel) {
    if (!skel) return false;
    const engine::TrackEntry* entry = skel->current(0);
    return entry && (entry->loop || !entry->isComplete());
}

} // namespace PW
