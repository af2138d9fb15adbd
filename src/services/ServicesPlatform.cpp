// ServicesPlatform: the installed record and the reset of the wrappers on every install.
#include "services/ServicesPlatform.h"

#include "services/HAnalytics.h"
#include "services/HInvites.h"
#include "services/HMessaging.h"
#include "services/HRemoteCfg.h"
#include "services/PWGPGSHandler.h"

namespace PW {
namespace {

ServicesPlatform& installed() {
    static ServicesPlatform platform = [] {
        ServicesPlatform p;
        p.mainThread = std::make_shared<engine::MainThreadInbox>();
        return p;
    }();
    return platform;
}

} // namespace

const ServicesPlatform& ServicesPlatform::Current() {
    return installed();
}

void ServicesPlatform::Install(const ServicesPlatform* platform) {
    PWGPGSHandler::ReleaseInstance();
    HAnalytics::ReleaseInstance();
    HInvites::ReleaseInstance();
    HMessaging::ReleaseInstance();
    HRemoteCfg::Reset();
    ServicesPlatform& p = installed();
    p = platform ? *platform : ServicesPlatform{};
    // Work posted with nobody draining is never run, which is what an uninstalled platform wants.
    if (!p.mainThread) p.mainThread = std::make_shared<engine::MainThreadInbox>();
}

void ServicesPlatform::InstallPromotion(const CrossPromotionPlatform* promotion) {
    installed().promotion = promotion ? *promotion : CrossPromotionPlatform{};
}

} // namespace PW
