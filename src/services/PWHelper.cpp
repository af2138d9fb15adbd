// PWHelper: log lines until the URL opener and the invitation service are wired.
#include "services/PWHelper.h"

#include "engine/runtime/Log.h"

namespace PW {

void PWHelper::Invite(const std::string& title, const std::string&, const std::string&, const std::string&) {
    engine::Log::info("PWHelper.Invite: " + title);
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

} // namespace PW
