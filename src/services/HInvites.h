// App invitations as the game uses them: sending one, and hearing what the app was opened with.
#pragma once

#include <memory>
#include <string>

#include "engine/platform/appservices/InvitesService.h"

/// A plain object with one lazily made instance, main thread only. The service's events and task
/// continuations arrive on its own thread and are handed to the main thread; outcomes are logged.
class HInvites {
public:
    static HInvites* Instance();
    static void ReleaseInstance();
    static void Initialize();

    static void SendInvite(const std::string& title, const std::string& message,
                           const std::string& callToAction, const std::string& deepLink);
    static void SendInvite(const std::string& deepLink);

    void OnInviteReceived(const engine::ReceivedInvite& e);
    void OnInviteNotReceived();
    void OnErrorReceived(const std::string& message);
    void HandleConversionResult(engine::ServiceTaskState state, const std::string& error);
    void HandleSentInvite(const engine::InviteSendResult& result);

    /// Invitations sent successfully by this instance.
    int InvitesSent() const { return m_nSent; }

private:
    HInvites();
    template <class... A> static std::function<void(A...)> ToInstance(void (HInvites::*method)(A...));

    static inline std::shared_ptr<HInvites> _instance;
    engine::InvitesService* m_service;
    int m_nSent = 0;
};
