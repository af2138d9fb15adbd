// FiBManager: one manager per run, the start-up sequence, the ad settings after each fetch.
#include "services/FiBManager.h"

#include <algorithm>
#include <memory>

#include "engine/math/Saturating.h"
#include "engine/runtime/Log.h"
#include "engine/scene/SceneNode.h"
#include "engine/scene/World.h"
#include "services/HAnalytics.h"
#include "services/HInvites.h"
#include "services/HMessaging.h"
#include "services/ServicesPlatform.h"
#include "services/ads/PWAdsHandler.h"

namespace {

/// An interstitial limit as the remote service holds it, within the policy's range.
int remoteLimit(const char* key) {
    return engine::saturateToInt(HRemoteCfg::GetInt(key), PWAdsHandler::LIMIT_FLOOR,
                                 PWAdsHandler::LIMIT_CEILING);
}

/// A network switch: any non-zero value is on (1).
int remoteSwitch(const char* key) {
    return HRemoteCfg::GetInt(key) != 0 ? 1 : 0;
}

} // namespace

// Runs the app-services start-up for one manager per run and copies remote ad settings into the ad
// policy. awake claims the shared instance or destroys the newcomer's node, and start lets just
// the claimed one into StartUp. From there control reaches InitializeFirebase either directly or,
// after an attempted fix, through OnDependenciesFixed. OnRemoteCfgComplete stands apart: it is
// static, is called by HRemoteCfg when a fetch ends, and works on the shared policy rather than on
// a manager.
void FiBManager::awake() {
    if (!s_instance.get()) {
        s_instance = engine::Ref<FiBManager>(this);
        world()->dontDestroyOnLoad(node());
    } else if (s_instance.get().get() != this) {
        world()->destroy(node());
    }
}

// awake has asked for a second manager's node to be destroyed, but its start may still run; the
// check keeps it from repeating the start-up.
void FiBManager::start() {
    if (s_instance.get().get() == this) StartUp();
}

void FiBManager::StartUp() {
    // Comes first because both paths below pass the defaults on to HRemoteCfg. The call is
    // virtual, so a derived manager's keys are included.
    PreSetupFirebase();
    m_initialized = false;
    m_initializeFailed = false;
    engine::AppServicesCore* core = PW::ServicesPlatform::Current().appCore;
    dependencyStatus = core ? core->checkDependencies() : engine::DependencyStatus::UnavailableMissing;
    if (dependencyStatus == engine::DependencyStatus::Available) {
        InitializeFirebase();
        return;
    }
    // The defaults live in this program, not in the platform: remote configuration gets them now,
    // so the fetch requested meanwhile (and its failure) reads them instead of zeros.
    HRemoteCfg::Initialize(m_remoteConfigDefaults());
    if (!core) {
        OnDependenciesFixed(); // nothing can fix a platform without app services
        return;
    }
    // The fix can end after this manager is gone, so the continuation holds a Ref and tests it
    // instead of capturing this.
    engine::Ref<FiBManager> self(this);
    core->fixDependencies(PW::ServicesPlatform::HandOver(std::function<void()>([self] {
        if (FiBManager* manager = self.get()) manager->OnDependenciesFixed();
    })));
}

void FiBManager::OnDependenciesFixed() {
    engine::AppServicesCore* core = PW::ServicesPlatform::Current().appCore;
    dependencyStatus = core ? core->checkDependencies() : engine::DependencyStatus::UnavailableMissing;
    if (dependencyStatus == engine::DependencyStatus::Available) {
        InitializeFirebase();
        return;
    }
    // Both flags together mean that the start-up ended without services: IsReady stays false and
    // IsFBInitializeFailed turns true.
    m_initialized = true;
    m_initializeFailed = true;
    engine::Log::error("Could not resolve all Firebase dependencies: " +
                       std::string(engine::dependencyStatusName(dependencyStatus)));
}

void FiBManager::PreSetupFirebase() {
    // The policy's present values become the defaults, so a key without a remote value reads back
    // as the setting already in force.
    AddDefaultRemoteCfg(PWAdsHandler::FiBAdsCfg_I_MAX, std::int64_t{PWAdsHandler::GetIMax()});
    AddDefaultRemoteCfg(PWAdsHandler::FiBAdsCfg_I_MIN, std::int64_t{PWAdsHandler::GetIMin()});
    AddDefaultRemoteCfg(PWAdsHandler::FiBAdsCfg_SHOW_CB_I, std::int64_t{PWAdsHandler::GetShowCBI()});
    AddDefaultRemoteCfg(PWAdsHandler::FiBAdsCfg_SHOW_CB_RV,
                        std::int64_t{PWAdsHandler::GetShowCBRewardedVideo()});
}

void FiBManager::AddDefaultRemoteCfg(const std::string& key, const HRemoteCfg::Value& obj) {
    std::map<std::string, HRemoteCfg::Value>& defaults = m_remoteConfigDefaults();
    // Leaves before the log line too, so a repeated key is neither stored nor reported as added.
    if (defaults.count(key)) return;
    engine::Log::info("Added remote key: " + key);
    defaults.emplace(key, obj);
}

void FiBManager::InitializeFirebase() {
    HMessaging::Initialize(topic);
    engine::Ref<FiBManager> self(this);
    if (HMessaging* messaging = HMessaging::Instance())
        messaging->m_OnMessageReceivedListener = [self](const std::string& sender,
                                                        const engine::PushMessage& e) {
            if (FiBManager* manager = self.get()) manager->OnMessageReceivedListener(sender, e);
        };
    HAnalytics::Initialize("");
    HInvites::Initialize();
    // After a successful fix this is the second hand-over of the defaults, as StartUp has already
    // made one.
    HRemoteCfg::Initialize(m_remoteConfigDefaults());
    m_initialized = true;
}

void FiBManager::OnMessageReceivedListener(const std::string&, const engine::PushMessage&) {}

void FiBManager::OnRemoteCfgComplete(bool) {
    // Without registered defaults every key would read as 0 and wipe the stored ad settings
    // (the start-up stopped at a failed dependency check): keep what the policy has.
    if (!HRemoteCfg::IsConfigured()) {
        engine::Log::warning("OnRemoteCfgComplete: remote configuration was never set up");
        return;
    }
    // The service's integers are 64-bit: each is held to its setting's range before it is
    // narrowed, so a huge value is the ceiling and never what its low bits say. A minimum above
    // the maximum raises the maximum (the policy's rule), and both are stored so.
    const int iMin = remoteLimit(PWAdsHandler::FiBAdsCfg_I_MIN);
    const int iMax = std::max(remoteLimit(PWAdsHandler::FiBAdsCfg_I_MAX), iMin);
    PWAdsHandler::SetIMax(iMax);
    PWAdsHandler::SetIMin(iMin);
    PWAdsHandler::SetShowCBI(remoteSwitch(PWAdsHandler::FiBAdsCfg_SHOW_CB_I));
    PWAdsHandler::SetShowCBRewardedVideo(remoteSwitch(PWAdsHandler::FiBAdsCfg_SHOW_CB_RV));
    engine::Log::info("OnRemoteCfgComplete");
    engine::Log::info("PWAdsHandler.FiBAdsCfg_I_MAX: " + std::to_string(PWAdsHandler::GetIMax()));
    engine::Log::info("PWAdsHandler.FiBAdsCfg_I_MIN: " + std::to_string(PWAdsHandler::GetIMin()));
    engine::Log::info("PWAdsHandler.FiBAdsCfg_SHOW_CB_I: " + std::to_string(PWAdsHandler::GetShowCBI()));
    engine::Log::info("PWAdsHandler.FiBAdsCfg_SHOW_CB_RV: " +
                      std::to_string(PWAdsHandler::GetShowCBRewardedVideo()));
}
