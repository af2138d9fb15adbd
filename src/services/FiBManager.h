// The app-services manager: starts the platform's app services once and feeds the ad policy from
// each remote fetch.
#pragma once

#include <map>
#include <string>

#include "core/WorldStatic.h"
#include "engine/platform/appservices/AppServicesCore.h"
#include "engine/platform/appservices/MessagingService.h"
#include "engine/scene/Component.h"
#include "engine/scene/Ref.h"
#include "services/HRemoteCfg.h"

/// The first manager of a run survives scene loads; one placed in a later scene destroys its own
/// node. The start-up (before the first frame) registers the defaults, checks the platform's
/// dependencies and sets up messaging, analytics, invitations and remote configuration; when the
/// check fails, a fix is tried and the check repeated once it ends. The fix's continuation is
/// handed to the main thread.
class FiBManager : public engine::Behaviour<FiBManager> {
public:
    static engine::Ref<FiBManager> instance() { return s_instance.get(); }
    /// The default remote values, filled before the service is started; the first registration
    /// of a key wins. Belongs to one run.
    static std::map<std::string, HRemoteCfg::Value>& m_remoteConfigDefaults() { return s_defaults.get(); }

    bool m_initialized = false;
    bool m_initializeFailed = false;
    engine::DependencyStatus dependencyStatus = engine::DependencyStatus::UnavailableOther;
    std::string topic = "TestTopic";

    void awake() override;
    void start() override;
    virtual void InitializeFirebase();
    virtual void PreSetupFirebase();
    virtual void OnMessageReceivedListener(const std::string& sender, const engine::PushMessage& message);

    bool IsInitialized() const { return m_initialized; }
    bool IsReady() const { return m_initialized && !m_initializeFailed; }
    bool IsFBInitializeFailed() const { return m_initialized && m_initializeFailed; }

    static void AddDefaultRemoteCfg(const std::string& key, const HRemoteCfg::Value& obj);
    /// After every fetch that ended, whatever its outcome: the remote ad settings into the policy.
    static void OnRemoteCfgComplete(bool success);

protected:
    /// The start-up sequence up to the dependency check (GFiBManager fetches right after it).
    void StartUp();

private:
    void OnDependenciesFixed();

    static inline WorldStatic<engine::Ref<FiBManager>> s_instance;
    static inline WorldStatic<std::map<std::string, HRemoteCfg::Value>> s_defaults;
};
